/*
 * Saves linked GL programs as small files and hands them back to the driver later. The constructor
 * records the driver's identity, Key mixes it with the sources, and Load accepts a file whose
 * header carries that same key. Store writes the same layout that Load reads, so the two must
 * change together. A failure on either side is reported as false, and the caller can go on with a
 * program built from source.
 */
#include "platform/gl/gl_program_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/format.h"
#include "platform/log.h"

namespace host::gl {
namespace {

// The file: magic, key, binary format, binary length (little-endian on the
// device that wrote it; a file from elsewhere fails the key), then the binary.
constexpr char kMagic[8] = {'D', 'F', 'P', 'R', 'O', 'G', '1', '\0'};
// 24 bytes in all: Load finds the key at offset 8, the format at 16 and the length at 20.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 8 + 4 + 4;
constexpr std::uint32_t kMaxBinaryBytes = 64u << 20;  // far above any real program; refuses absurd lengths

// Continues from the hash passed in, so several texts can be chained into one key; the text must
// be terminated and not null.
std::uint64_t Fnv1a(std::uint64_t hash, const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    hash = (hash ^ *p) * 1099511628211ull;
  }
  return (hash ^ 0xffu) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

std::string GlString(GLenum which) {
  const GLubyte* text = glGetString(which);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Queries GL, so a context must already be current.
GlProgramCache::GlProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  enabled_ = !folder_.empty() && formats > 0;
  // Part of every key: after a driver update the version text differs and old files no longer
  // match.
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

std::uint64_t GlProgramCache::Key(const char* vertex, const char* fragment) const {
  std::uint64_t hash = 14695981039346656037ull;
  hash = Fnv1a(hash, driver_.c_str());
  hash = Fnv1a(hash, vertex);
  return Fnv1a(hash, fragment);
}

std::filesystem::path GlProgramCache::FileOf(const std::string& name) const { return folder_ / (name + ".bin"); }

bool GlProgramCache::Load(const std::string& name, std::uint64_t key, GLuint program) const {
  if (!enabled_) return false;
  std::ifstream in(FileOf(name), std::ios::binary);
  if (!in) return false;
  char header[kHeaderBytes];
  if (!in.read(header, sizeof header)) return false;
  std::uint64_t storedKey = 0;
  std::uint32_t format = 0, length = 0;
  std::memcpy(&storedKey, header + sizeof kMagic, 8);
  std::memcpy(&format, header + sizeof kMagic + 8, 4);
  std::memcpy(&length, header + sizeof kMagic + 12, 4);
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || storedKey != key || length == 0 ||
      length > kMaxBinaryBytes) {
    return false;
  }
  // Allocated after the length check, so a damaged header cannot ask for more than 64 MiB.
  std::vector<char> binary(length);
  // The peek also rejects a file that goes on after the stated length.
  if (!in.read(binary.data(), length) || in.peek() != std::char_traits<char>::eof()) return false;
  glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(length));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // A refused binary leaves an error behind on some drivers; it is not the game's.
  while (glGetError() != GL_NO_ERROR) {
  }
  return linked == GL_TRUE;
}

bool GlProgramCache::Store(const std::string& name, std::uint64_t key, GLuint program) const {
  if (!enabled_) return false;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinaryBytes) return false;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return false;
  // The header records the bytes the driver wrote, not the size it announced beforehand.
  const std::uint32_t size = static_cast<std::uint32_t>(written);
  const std::uint32_t format32 = static_cast<std::uint32_t>(format);
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::filesystem::path file = FileOf(name);
  std::filesystem::path partial = file;
  // The temporary file sits beside the final one, as in "surface.bin.tmp", so the rename stays
  // within one folder.
  partial += ".tmp";
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&key), 8);
    out.write(reinterpret_cast<const char*>(&format32), 4);
    out.write(reinterpret_cast<const char*>(&size), 4);
    out.write(binary.data(), size);
    out.flush();
    // Stream failures stick, so this one test covers the opening, every write and the flush.
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  // Renamed over the old file only when whole: a crash never leaves half a binary under the name.
  if (!error) std::filesystem::rename(partial, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    Log::Warning(Format("[GlProgramCache.Store] cannot keep the {0} program in {1}; the next start builds it again",
                        name, folder_.string()));
    return false;
  }
  return true;
}

}  // namespace host::gl

/*
 * Writes text to storage in scrambled form and reads it back, checking it on the way. Save runs
 * Encrypt and then writes the file; Load reads the file, runs Decrypt and then the caller's own
 * check. The JSON versions wrap these two. Encrypt scrambles before hashing, so Decrypt must
 * compare the hash before it unscrambles. The file functions return an error text, where nullopt
 * means success, while Encrypt and Decrypt return the data, where nullopt means failure.
 */
#include "services/WeakEncrypter.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"

namespace corvel {

namespace {

host::Storage* CurrentStorage(std::optional<std::string>& error) {
  host::Storage* storage = host::CurrentStorage();
  if (!storage) error = "there is no storage";
  return storage;
}

/// Combines `bytes` in place with the key's bytes taken in turn.
void Scramble(std::string& bytes, std::string_view key) {
  // The key must not be empty, as key[0] is read for the first byte; both callers return early on
  // an empty key. Running this twice with the same key restores the bytes, so it serves both
  // directions.
  size_t j = 0;
  for (char& c : bytes) {
    c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(key[j]));
    j = j + 1 == key.size() ? 0 : j + 1;
  }
}

/// Length of the UTF-8 sequence led by `lead`, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of one-byte
  // characters.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = SequenceLength(lead);
    // Checked before the continuation bytes are read, so a sequence cut off at the end is refused
    // without reading past it.
    if (length == 0 || i + static_cast<size_t>(length) > bytes.size()) return false;
    // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3, the mask is 0x0F and
    // the start value is 2; the two following bytes add six bits each and give 0x20AC.
    std::uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += static_cast<size_t>(length);
  }
  return true;
}

std::uint32_t WeakEncrypter::Hash(std::string_view bytes) {
  std::uint32_t hash = 0;
  // The sum wraps at 32 bits by unsigned arithmetic. The cast keeps bytes above 0x7F from being
  // added as negative numbers. "AB" gives 65 * 31 + 66 = 2081.
  for (char c : bytes) hash = hash * kHashMultiplier + static_cast<unsigned char>(c);
  return hash;
}

std::optional<std::string> WeakEncrypter::Encrypt(std::string_view text, const std::optional<std::string>& key) {
  std::string bytes(text);
  if (!key) {
    host::Log::Warning("WeakEncrypter.Encrypt() : no key. return plain text.");
    return bytes;
  }
  if (key->empty()) return std::nullopt;
  Scramble(bytes, *key);
  const std::uint32_t hash = Hash(bytes);
  std::string file(4, '\0');
  // Shifts of 24, 16, 8 and 0 put the high byte first whatever the machine's byte order: 2081
  // (0x821) is stored as 00 00 08 21. Decrypt rebuilds it in the same order.
  for (int i = 0; i < 4; ++i) file[static_cast<size_t>(i)] = static_cast<char>((hash >> (24 - 8 * i)) & 0xFF);
  return file + bytes;
}

std::optional<std::string> WeakEncrypter::Decrypt(std::string_view data, const std::optional<std::string>& key) {
  // Comes before the key is looked at, so plain text under 4 bytes is refused as well. Exactly 4
  // bytes with a key is an empty text, whose hash is 0.
  if (data.size() < 4) return std::nullopt;
  if (!key) {
    if (!IsValidUtf8(data)) return std::nullopt;
    return std::string(data);
  }
  if (key->empty()) return std::nullopt;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored = (stored << 8) | static_cast<unsigned char>(data[static_cast<size_t>(i)]);
  std::string plain(data.substr(4));
  if (Hash(plain) != stored) return std::nullopt;
  Scramble(plain, *key);
  if (!IsValidUtf8(plain)) return std::nullopt;
  return plain;
}

std::optional<std::string> WeakEncrypter::Save(std::string_view text, const std::optional<std::string>& key,
                                               std::string_view path) {
  std::optional<std::string> error;
  host::Storage* storage = CurrentStorage(error);
  if (!storage) return error;
  std::optional<std::string> bytes = Encrypt(text, key);
  if (!bytes) return std::string("the key is empty");
  if (!storage->WriteFile(path, *bytes)) return "could not write " + std::string(path);
  return std::nullopt;
}

std::optional<std::string> WeakEncrypter::SaveJson(const nlohmann::ordered_json& object,
                                                   const std::optional<std::string>& key, std::string_view path) {
  // -1 asks for compact output. The replace handler puts U+FFFD in place of invalid UTF-8 inside
  // strings, where the default handler would throw.
  return Save(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), key, path);
}

std::optional<std::string> WeakEncrypter::Load(const std::optional<std::string>& key, std::string_view path,
                                               std::string& text, const TextCheck& check) {
  text.clear();
  std::optional<std::string> error;
  host::Storage* storage = CurrentStorage(error);
  if (!storage) return error;
  // Tested here because Decrypt would also return nothing for an empty key, and the caller would
  // then see a hash error instead of the real cause.
  if (key && key->empty()) return std::string("the key is empty");
  host::ReadResult read = storage->ReadFile(path);
  if (read.status == host::ReadStatus::Missing) return "there is no file " + std::string(path);
  if (read.status != host::ReadStatus::Ok) return "could not read " + std::string(path);
  std::optional<std::string> plain = Decrypt(read.bytes, key);
  if (!plain || (check && !check(*plain))) return std::string(kHashError);
  // Reached only after every check, so on any error the caller's text stays empty.
  text = std::move(*plain);
  return std::nullopt;
}

std::optional<std::string> WeakEncrypter::LoadJson(const std::optional<std::string>& key, std::string_view path,
                                                   nlohmann::json& object) {
  std::string text;
  // The check parses straight into `object`, so the text is parsed once and not again after Load
  // returns.
  std::optional<std::string> error = Load(key, path, text, [&object](std::string_view decoded) {
    object = nlohmann::json::parse(decoded, nullptr, false);
    return !object.is_discarded();
  });
  // A failed parse leaves a discarded value behind, and an earlier failure leaves the caller's old
  // content; both are reset to null.
  if (error) object = nlohmann::json();
  return error;
}

}  // namespace corvel

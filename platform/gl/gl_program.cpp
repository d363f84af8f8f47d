/*
 * Turns vertex and fragment sources into one linked GL program and remembers its uniform
 * locations. Build asks the cache for a stored binary first and compiles both stages when none is
 * usable. It must succeed before uniforms are looked up, and the destructor needs the GL context
 * still current.
 */
#include "platform/gl/gl_program.h"

#include <vector>

#include "platform/format.h"
#include "platform/log.h"

namespace host::gl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A reported length of 0 still gets one byte, so the message below is a terminated empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  Log::Error(Format("[GlProgram.Build] {0} {1} shader: {2}", name,
                    kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data()));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, const GlProgramCache* cache) {
  const bool cached = cache && cache->Enabled();
  const std::uint64_t key = cached ? cache->Key(vertex, fragment) : 0;
  if (cached) {
    program_ = glCreateProgram();
    if (cache->Load(name, key, program_)) return true;
    // The refused binary may have touched this program, so the source build starts with a fresh
    // one.
    glDeleteProgram(program_);
    program_ = 0;
  }
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Set before linking, since it asks the driver to keep the binary that Store fetches afterwards.
  if (cached) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program_);
  // An attached shader is merely marked here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) {
    if (cached) cache->Store(name, key, program_);
    return true;
  }
  char text[1024] = {};
  glGetProgramInfoLog(program_, sizeof text, nullptr, text);
  Log::Error(Format("[GlProgram.Build] {0} link: {1}", name, text));
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_, name);
  // A missing name is remembered as -1 too, so GL is asked once per name.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace host::gl

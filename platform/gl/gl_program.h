#pragma once
// A linked GLSL ES program with its uniform locations looked up by name.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "platform/gl/gl_program_cache.h"

namespace host::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (and the compiler's log as an error) on failure.
  /// With a cache, a binary stored by an earlier run of the same sources is
  /// used instead when the driver takes it, and a fresh build is stored.
  bool Build(const char* name, const char* vertex, const char* fragment, const GlProgramCache* cache = nullptr);
  GLuint Id() const { return program_; }
  /// Location of a uniform, -1 when the program has none of that name (GL ignores -1).
  GLint Uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace host::gl

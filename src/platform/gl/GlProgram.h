#pragma once
// A linked GLSL ES 3.00 program made from vertex and fragment source, with
// uniform locations looked up once and cached. Needs a current context.
#include <GLES3/gl3.h>

#include <map>
#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message, naming the program, in `error`.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  void Use() const { glUseProgram(program_); }
  GLuint Id() const { return program_; }
  // -1 when the program has no such (active) uniform.
  GLint Uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::string name_;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace engine

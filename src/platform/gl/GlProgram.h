#pragma once
// A linked GLSL ES 3.00 program made from vertex and fragment source, with
// uniform locations looked up once and cached. Needs a current context.
#include <GLES3/gl3.h>

#include <map>
#include <string>

#include "platform/gl/GlHandle.h"
#include "platform/gl/GlShaderSource.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(GlProgram&&) = default;
  GlProgram& operator=(GlProgram&&) = default;

  // False with the compiler's or linker's message, naming the program, in
  // `error`; a program built before stays as it was.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  // With `defines` ("#define SHADER 1\n...") put after both stages' #version line.
  bool Build(const GlShaderSource& source, const std::string& defines, std::string* error);
  bool Build(const GlShaderSource& source, std::string* error) { return Build(source, "", error); }
  void Use() const { GL(glUseProgram(program_.Id())); }
  GLuint Id() const { return program_.Id(); }
  // -1 when the program has no such (active) uniform.
  GLint Uniform(const char* name);
  // Deletes the program (Build makes it again).
  void Reset();

 private:
  GlProgramObject program_;
  std::string name_;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace engine

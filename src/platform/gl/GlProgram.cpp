/*
 * Compiles two stages, links them and keeps the program with a cache of its uniform locations. The
 * shaders and the new program sit in handles local to Build, so each early return deletes them,
 * and the members change only after a successful link. The overload with defines edits the sources
 * and then takes the same path.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    GL(glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
  else
    GL(glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
  // At least one zeroed byte, so that the buffer reads as an empty string when GL reports a log
  // length of 0.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram)
    GL(glGetProgramInfoLog(object, length, nullptr, text.data()));
  else
    GL(glGetShaderInfoLog(object, length, nullptr, text.data()));
  return std::string(text.data());
}

GlShaderObject Compile(GLenum stage, const char* source, const std::string& name,
                       std::string* error) {
  GLuint id = 0;
  GL(id = glCreateShader(stage));
  GlShaderObject shader(id);
  GL(glShaderSource(id, 1, &source, nullptr));
  GL(glCompileShader(id));
  GLint ok = GL_FALSE;
  GL(glGetShaderiv(id, GL_COMPILE_STATUS, &ok));
  if (!ok) {
    if (error)
      *error = "shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + InfoLog(id, false);
    return GlShaderObject();
  }
  return shader;
}

}  // namespace

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  GlShaderObject vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GlShaderObject fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) return false;
  GlProgramObject program = GlProgramObject::Make();
  GL(glAttachShader(program.Id(), vs.Id()));
  GL(glAttachShader(program.Id(), fs.Id()));
  GL(glLinkProgram(program.Id()));
  GLint ok = GL_FALSE;
  GL(glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok));
  if (!ok) {
    if (error) *error = "shader \"" + name + "\" does not link: " + InfoLog(program.Id(), true);
    return false;
  }
  name_ = name;
  program_ = std::move(program);
  // A location is valid only for the program it was asked of, so those of the program just
  // replaced must go.
  uniforms_.clear();
  return true;
}

bool GlProgram::Build(const GlShaderSource& source, const std::string& defines,
                      std::string* error) {
  if (defines.empty()) return Build(source.name, source.vertex, source.fragment, error);
  auto withDefines = [&defines](const char* text) {
    std::string s(text);
    const size_t line = s.find('\n');
    // GLSL ES wants #version first, so the defines go in after the first newline: with "#version
    // 300 es" the newline is at index 15 and they start at 16.
    return line == std::string::npos ? s : s.insert(line + 1, defines);
  };
  return Build(source.name, withDefines(source.vertex).c_str(),
               withDefines(source.fragment).c_str(), error);
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = -1;
  GL(location = glGetUniformLocation(program_.Id(), name));
  // A name that was not found is cached as -1 too, so it is looked up once; glUniform calls ignore
  // location -1.
  uniforms_[name] = location;
  return location;
}

void GlProgram::Reset() {
  program_.Reset();
  uniforms_.clear();
}

}  // namespace engine

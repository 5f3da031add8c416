#include "platform/gl/GlCheck.h"

#include <set>
#include <string>
#include <tuple>

#include "platform/core/Log.h"

namespace engine {

const char* GlErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "an unknown GL error";
  }
}

bool GlCheckErrors(const char* call, const char* file, int line) {
  static std::set<std::tuple<std::string, int, GLenum>> reported;
  bool clean = true;
  // A context keeps one flag per kind of error; a lost one may answer every
  // call with an error, so the loop is bounded.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    if (!reported.emplace(file, line, error).second) continue;
    Log::Error(std::string(GlErrorName(error)) + " (" + std::to_string(error) + ") after " + call +
               " at " + file + ":" + std::to_string(line));
  }
  return clean;
}

}  // namespace engine

#pragma once
// Debug builds ask GL for errors after every call wrapped in GL(...) and log
// each one with the call's text and where it was made (once per place and
// error, so a bad draw in every frame does not flood the log). Release builds
// make the call alone: glGetError waits for the driver, and in a browser for
// the GPU process.
#include <GLES3/gl3.h>

namespace engine {

// Logs and clears every pending GL error, naming `call` at `file`:`line`.
// True when there was none.
bool GlCheckErrors(const char* call, const char* file, int line);

// "GL_INVALID_ENUM" and the like.
const char* GlErrorName(GLenum error);

}  // namespace engine

#ifdef NDEBUG
#define GL(...) __VA_ARGS__
#else
#define GL(...)                                                \
  do {                                                         \
    __VA_ARGS__;                                               \
    ::engine::GlCheckErrors(#__VA_ARGS__, __FILE__, __LINE__); \
  } while (0)
#endif

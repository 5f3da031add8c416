#pragma once
// One GL object owned by one C++ object: made by its kind's glGen*/glCreate*,
// deleted exactly once when its owner goes or is reset, moved but never
// copied. Every GPU object of the renderer is held this way, so letting go of
// all of them (before the context goes away, or after the browser lost it)
// is destroying their owners, and making them again is building new ones.
// Making and deleting need a current context.
#include <GLES3/gl3.h>

#include <utility>

#include "platform/gl/GlCheck.h"

namespace engine {

template <class Kind>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes over a name made elsewhere (glCreateProgram, glCreateShader).
  explicit GlHandle(GLuint id) : id_(id) {}
  ~GlHandle() { Reset(); }
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  static GlHandle Make() { return GlHandle(Kind::Make()); }

  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Deletes the object now; the handle is empty after.
  void Reset() {
    if (id_) Kind::Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

namespace glkind {

struct Buffer {
  static GLuint Make() {
    GLuint id = 0;
    GL(glGenBuffers(1, &id));
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteBuffers(1, &id)); }
};
struct VertexArray {
  static GLuint Make() {
    GLuint id = 0;
    GL(glGenVertexArrays(1, &id));
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteVertexArrays(1, &id)); }
};
struct Texture {
  static GLuint Make() {
    GLuint id = 0;
    GL(glGenTextures(1, &id));
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteTextures(1, &id)); }
};
struct Framebuffer {
  static GLuint Make() {
    GLuint id = 0;
    GL(glGenFramebuffers(1, &id));
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteFramebuffers(1, &id)); }
};
struct Renderbuffer {
  static GLuint Make() {
    GLuint id = 0;
    GL(glGenRenderbuffers(1, &id));
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteRenderbuffers(1, &id)); }
};
struct Program {
  static GLuint Make() {
    GLuint id = 0;
    GL(id = glCreateProgram());
    return id;
  }
  static void Delete(GLuint id) { GL(glDeleteProgram(id)); }
};
// Made by glCreateShader with its stage: adopt the name with GlHandle(id).
struct Shader {
  static void Delete(GLuint id) { GL(glDeleteShader(id)); }
};

}  // namespace glkind

using GlBuffer = GlHandle<glkind::Buffer>;
using GlVertexArray = GlHandle<glkind::VertexArray>;
using GlTexture = GlHandle<glkind::Texture>;
using GlFramebuffer = GlHandle<glkind::Framebuffer>;
using GlRenderbuffer = GlHandle<glkind::Renderbuffer>;
using GlProgramObject = GlHandle<glkind::Program>;
using GlShaderObject = GlHandle<glkind::Shader>;

}  // namespace engine

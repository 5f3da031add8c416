/*
 * Renders one triangle into an offscreen multisampled framebuffer and resolves it to the window.
 * Init must succeed once before Draw: it links the program, then builds the colour and
 * depth-stencil renderbuffers at the size that Draw reuses for its viewport and blit. Draw leaves
 * the swap to its caller. The GL names live until the destructor, which needs the same context
 * still current, so the object must go before its window does.
 */
#include "BareScene.h"

#include <algorithm>

namespace {

GLuint Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

BareScene::~BareScene() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  // Both renderbuffers are generated by one call, so the first name stands for the pair.
  if (buffers_[0]) glDeleteRenderbuffers(2, buffers_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool BareScene::Init(int width, int height, std::string& error, int samples) {
  width_ = width;
  height_ = height;
  // The corners come from gl_VertexID, so no vertex buffer is needed: ids 0, 1 and 2 give (-0.5,
  // -0.5), (0.5, -0.5) and (-0.5, 0.5).
  const GLuint vertex = Compile(GL_VERTEX_SHADER, R"(#version 300 es
void main() {
  vec2 p = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2));
  gl_Position = vec4(p - 0.5, 0.0, 1.0);
}
)");
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.8, 0.2, 1.0); }
)");
  if (!vertex || !fragment) {
    error = "the bare triangle's shaders do not compile";
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; they go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    error = "the bare triangle's shaders do not link";
    return false;
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver maximum of 4, a request for 8 becomes 4 and -1 becomes 0. The inner max keeps
  // the upper bound from falling below 0, which std::clamp requires.
  samples_ = std::clamp(samples, 0, std::max(maxSamples, 0));
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(2, buffers_);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            buffers_[1]);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the bare window's target is incomplete";
  return complete;
}

void BareScene::Draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The two rectangles match because OpenGL ES 3.0 does not let a multisample resolve scale or
  // shift.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

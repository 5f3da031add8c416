// The bare window as a program of its own, for bench_render's start-up
// figures: the game's window (540 x 960, OpenGL ES 3.0, no depth or stencil
// of its own, shown) with the bare scene in it. It prints its first presented
// frame the way the game does, then draws the rest of its frames and exits. It links GLFW,
// GL and the process clock alone, so its start and its memory are the floor
// a game program cannot go under.
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

#include "BareScene.h"
#include "platform/time/ProcessClock.h"

int main() {
  if (!glfwInit()) {
    std::fprintf(stderr, "bare window: no window system\n");
    return 1;
  }
  auto hints = [] {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
  };
  hints();
  GLFWwindow* window = glfwCreateWindow(kFloorWidth, kFloorHeight, "bare window", nullptr, nullptr);
  if (!window) {
    hints();  // as the game's window: some drivers give OpenGL ES only through EGL
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(kFloorWidth, kFloorHeight, "bare window", nullptr, nullptr);
  }
  if (!window) {
    std::fprintf(stderr, "bare window: cannot open an OpenGL ES 3.0 window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  int status = 0;
  {
    BareScene scene;
    std::string error;
    if (!scene.Init(width, height, error)) {
      std::fprintf(stderr, "bare window: %s\n", error.c_str());
      status = 1;
    }
    for (int frame = 1; status == 0 && frame <= kStartFrames; ++frame) {
      glfwPollEvents();
      scene.Draw();
      glfwSwapBuffers(window);
      if (frame == 1)
        std::printf("First frame shown %.1f ms after the process started\n",
                    engine::SecondsSinceProcessStart() * 1000.0);
    }
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return status;
}

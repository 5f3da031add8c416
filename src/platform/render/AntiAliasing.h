#pragma once
// How a windowed frame is anti-aliased. By the pixel ratio (the window's
// pixels over its points): 4x multisampling below 2, where a pixel is big
// enough for the steps along an edge to show; none from 2 on, where they are
// too small to see and the samples would cost about half the frame. Or
// forced on or off.

namespace engine {

enum class AntiAliasing { ByPixelRatio, On, Off };

}  // namespace engine

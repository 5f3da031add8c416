#include "platform/web/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8Codec.h"
#include "platform/web/BrowserLoop.h"
#include "platform/web/WebStorage.h"

namespace engine {

namespace {

WebWindow* attached = nullptr;

// Input records queued by the page's listeners and taken once a frame:
// kind, identifier, touch (1) or mouse (0), x, y (CSS pixels from the canvas's
// top-left), button or key code or code point.
enum Kind { Down = 0, Move = 1, Up = 2, Cancel = 3, KeyDown = 4, KeyUp = 5, Text = 6, Wheel = 7 };
constexpr int kRecord = 6;

// clang-format off
EM_JS(void, tapfort_web_key_name, (int code, const char* name), {
  (Module.tapfortKeys = Module.tapfortKeys || {})[UTF8ToString(name).toLowerCase()] = code;
});

EM_JS(void, tapfort_web_install, (), {
  var canvas = Module['canvas'];
  var queue = Module.tapfortInput = [];
  var active = {passive: false};
  function at(kind, e, extra) {
    var r = canvas.getBoundingClientRect();
    queue.push(kind, e.pointerId | 0, e.pointerType === 'mouse' ? 0 : 1,
               e.clientX - r.left, e.clientY - r.top, extra);
  }
  canvas.style.touchAction = 'none';
  canvas.addEventListener('pointerdown', function(e) {
    e.preventDefault();
    try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
    at(0, e, e.button);
  }, active);
  canvas.addEventListener('pointermove', function(e) { e.preventDefault(); at(1, e, 0); }, active);
  canvas.addEventListener('pointerup', function(e) { e.preventDefault(); at(2, e, e.button); }, active);
  canvas.addEventListener('pointercancel', function(e) { at(3, e, 0); }, active);
  // Touches on the canvas are the game's: no scrolling, zoom, pull-to-refresh,
  // emulated mouse events or long-press menu.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'contextmenu', 'gesturestart',
   'selectstart', 'dblclick'].forEach(function(type) {
    canvas.addEventListener(type, function(e) { e.preventDefault(); }, active);
  });
  canvas.addEventListener('wheel', function(e) {
    e.preventDefault();
    queue.push(7, 0, 0, 0, 0, e.deltaY > 0 ? -1 : e.deltaY < 0 ? 1 : 0);
  }, active);
  function keyName(code) {
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1];
    if ((m = /^(?:Digit|Numpad)([0-9])$/.exec(code))) return 'Alpha' + m[1];
    if ((m = /^(Shift|Control|Alt)(Left|Right)$/.exec(code))) return m[2] + m[1];
    if ((m = /^Arrow(Left|Right|Up|Down)$/.exec(code))) return m[1] + 'Arrow';
    if ((m = /^Bracket(Left|Right)$/.exec(code))) return m[1] + 'Bracket';
    return {Enter: 'Return', NumpadEnter: 'Return', Equal: 'Equals'}[code] || code;
  }
  function key(kind, e) {
    var code = Module.tapfortKeys[keyName(e.code).toLowerCase()];
    if (code) queue.push(kind, 0, 0, 0, 0, code);
  }
  // Text typing: an input element out of sight, focused while a text field of
  // the game is (a phone's keyboard opens for it). It holds one space, so a
  // deletion has something to delete and is seen; what it receives goes to the
  // game and it is set back to the space.
  var typing = document.createElement('input');
  typing.id = 'tapfort-text';
  typing.type = 'text';
  typing.autocomplete = 'off';
  typing.spellcheck = false;
  typing.setAttribute('autocapitalize', 'off');
  typing.setAttribute('autocorrect', 'off');
  typing.setAttribute('enterkeyhint', 'done');
  typing.setAttribute('aria-hidden', 'true');
  // 16px: a phone zooms the page into a smaller one.
  typing.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;' +
    'padding:0;margin:0;font-size:16px;pointer-events:none;transform:translateX(-200%)';
  document.body.appendChild(typing);
  function rest() { typing.value = ' '; typing.setSelectionRange(1, 1); }
  function press(name) {
    var code = Module.tapfortKeys[name];
    if (code) queue.push(4, 0, 0, 0, 0, code, 5, 0, 0, 0, 0, code);
  }
  typing.addEventListener('input', function(e) {
    if (/^delete/.test(String(e.inputType))) {
      press('backspace');
    } else {
      var v = typing.value;
      Array.from(v.charAt(0) === ' ' ? v.slice(1) : v).forEach(function(c) {
        var cp = c.codePointAt(0);
        if (cp >= 32) queue.push(6, 0, 0, 0, 0, cp);
      });
    }
    rest();
  });
  Module.tapfortTextEntry = function(on) {
    if (on) { rest(); typing.focus({preventScroll: true}); }
    else typing.blur();
  };
  window.addEventListener('keydown', function(e) {
    // Typed into the input element: its input event carries the text and the
    // deletions (a phone's keyboard sends no usable key for them).
    var mine = e.target === typing;
    if (mine && e.key === 'Backspace') return;
    if (!e.repeat) key(4, e);
    if (!mine && e.key && e.key.length <= 2 && !e.ctrlKey && !e.metaKey) {
      var cp = e.key.codePointAt(0);
      if (cp >= 32) queue.push(6, 0, 0, 0, 0, cp);
    }
  });
  window.addEventListener('keyup', function(e) {
    if (e.target === typing && e.key === 'Backspace') return;
    key(5, e);
  });
  // The page hidden (another tab, the home screen, a locked phone) or left.
  document.addEventListener('visibilitychange', function() {
    _tapfort_web_hidden(document.visibilityState === 'hidden' ? 1 : 0);
  });
  window.addEventListener('pagehide', function() { _tapfort_web_hidden(1); });
  // A phone freezes a background page without always hiding it first, and may
  // discard it frozen: freezing is a pause too, which saves.
  document.addEventListener('freeze', function() { _tapfort_web_hidden(1); });
  document.addEventListener('resume', function() {
    if (document.visibilityState !== 'hidden') _tapfort_web_hidden(0);
  });
  window.addEventListener('pageshow', function(e) { if (e.persisted) _tapfort_web_hidden(0); });
  // The notch: the page's safe-area insets, read from a probe that pads by them.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
    'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
    'env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  Module.tapfortSafeProbe = probe;
  // The canvas's box as the browser lays it out (rotation, browser bars
  // coming and going), in CSS pixels and, where the browser tells it, in
  // device pixels, so the backing store matches the screen's pixels exactly.
  if (typeof ResizeObserver !== 'undefined') {
    var observer = new ResizeObserver(function(entries) {
      var e = entries[entries.length - 1];
      var c = e.contentBoxSize && e.contentBoxSize[0];
      var d = e.devicePixelContentBoxSize && e.devicePixelContentBoxSize[0];
      Module.tapfortBox = [c ? c.inlineSize : e.contentRect.width,
                           c ? c.blockSize : e.contentRect.height,
                           d ? d.inlineSize : 0, d ? d.blockSize : 0];
    });
    try { observer.observe(canvas, {box: 'device-pixel-content-box'}); }
    catch (x) { observer.observe(canvas); }
  }
});

// The last box the observer saw: CSS width and height, device-pixel width and
// height (0 where the browser does not give them). 0 before the first report.
EM_JS(int, tapfort_web_box, (double* out), {
  var b = Module.tapfortBox;
  if (!b) return 0;
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = b[i];
  return 1;
});

EM_JS(void, tapfort_web_text_entry, (int on), {
  if (Module.tapfortTextEntry) Module.tapfortTextEntry(!!on);
});

EM_JS(int, tapfort_web_take, (float* out, int max), {
  var queue = Module.tapfortInput;
  var n = Math.min(queue.length, max);
  for (var i = 0; i < n; ++i) HEAPF32[(out >> 2) + i] = queue[i];
  queue.splice(0, n);
  return n;
});

EM_JS(void, tapfort_web_safe_area, (float* out), {
  var s = getComputedStyle(Module.tapfortSafeProbe);
  HEAPF32[(out >> 2) + 0] = parseFloat(s.paddingTop) || 0;
  HEAPF32[(out >> 2) + 1] = parseFloat(s.paddingRight) || 0;
  HEAPF32[(out >> 2) + 2] = parseFloat(s.paddingBottom) || 0;
  HEAPF32[(out >> 2) + 3] = parseFloat(s.paddingLeft) || 0;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tapfort_web_hidden(int hidden) {
  if (attached) attached->OnHidden(hidden != 0);
}

WebWindow::~WebWindow() {
  if (attached == this) attached = nullptr;
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebWindow::Open(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // An opaque canvas, so the page composites it without blending. A frame
  // of one sample a pixel is drawn straight into it, with its depth: a copy
  // from a target of the renderer's own costs the software rasterizer more
  // than the whole canvas's fill. Anti-aliasing lives in the renderer's
  // multisampled target, which resolves straight into the canvas.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  context_ = emscripten_webgl_create_context("#canvas", &attributes);
  if (context_ <= 0) {
    if (error) *error = "this browser gives no WebGL2 context on the canvas";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    tapfort_web_key_name(k, KeyCodeName(static_cast<KeyCode>(k)));
  tapfort_web_install();
  return true;
}

void WebWindow::Attach(Engine& engine) {
  engine_ = &engine;
  attached = this;
  engine.Screen().refreshRate = 60;
  UpdateSize();
}

void WebWindow::Poll() {
  UpdateSize();
  DeliverInput();
  FollowTextEntry();
}

void WebWindow::FollowTextEntry() {
  bool wanted = false;
  if (ui::EventSystem* events = ui::EventSystem::Current())
    if (GameObject* selected = events->CurrentSelectedGameObject())
      if (auto* field = selected->GetComponent<ui::InputField>()) wanted = field->IsFocused();
  if (wanted == textEntry_) return;
  textEntry_ = wanted;
  tapfort_web_text_entry(wanted ? 1 : 0);
}

void WebWindow::UpdateSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  if (cssW < 1 || cssH < 1) return;  // not laid out yet: keep the last size
  const double deviceRatio = emscripten_get_device_pixel_ratio();
  double ratio = std::clamp(deviceRatio, 1.0, MAX_PIXEL_RATIO);
  if (cssW * cssH * ratio * ratio > MAX_BACKING_PIXELS)
    ratio = std::max(1.0, std::sqrt(MAX_BACKING_PIXELS / (cssW * cssH)));
  Vec2Int backing(static_cast<int>(std::lround(cssW * ratio)),
                  static_cast<int>(std::lround(cssH * ratio)));
  // Uncapped, the observer's device-pixel box is the backing store to the
  // pixel (CSS size × ratio can round a pixel off), but only while it still
  // describes the canvas as it is now: the browser reports it after layout, so
  // for a frame after a resize or a change of ratio it is stale.
  double box[4] = {0, 0, 0, 0};
  if (ratio == deviceRatio && tapfort_web_box(box) && box[2] >= 1 && box[3] >= 1 &&
      std::abs(box[0] - cssW) < 0.5 && std::abs(box[1] - cssH) < 0.5 &&
      std::abs(box[2] - cssW * ratio) < 1.5 && std::abs(box[3] - cssH * ratio) < 1.5)
    backing = Vec2Int(static_cast<int>(box[2]), static_cast<int>(box[3]));
  if (backing != backing_) {
    emscripten_set_canvas_element_size("#canvas", backing.x, backing.y);
    backing_ = backing;
  }
  css_ = Vec2(static_cast<float>(cssW), static_cast<float>(cssH));
  if (!engine_) return;
  const int width = static_cast<int>(std::lround(cssW));
  const int height = static_cast<int>(std::lround(cssH));
  engine_->SetScreenSize(width, height, false);
  engine_->Screen().dpiScale = static_cast<float>(backing.x) / static_cast<float>(cssW);
  float insets[4] = {0, 0, 0, 0};  // top, right, bottom, left
  tapfort_web_safe_area(insets);
  ScreenState& screen = engine_->Screen();
  screen.safeX = std::min(insets[3], static_cast<float>(width - 1));
  screen.safeY = std::min(insets[2], static_cast<float>(height - 1));
  screen.safeWidth = std::max(1.0f, static_cast<float>(width) - insets[1] - screen.safeX);
  screen.safeHeight = std::max(1.0f, static_cast<float>(height) - insets[0] - screen.safeY);
}

void WebWindow::DeliverInput() {
  float records[kRecord * 64];
  while (true) {
    const int n = tapfort_web_take(records, kRecord * 64);
    for (int i = 0; i + kRecord <= n; i += kRecord) {
      const int kind = static_cast<int>(records[i]);
      const int id = static_cast<int>(records[i + 1]);
      const bool touch = records[i + 2] != 0;
      // The page counts from the top-left; the game's screen from the bottom-left.
      const Vec2 point(records[i + 3], css_.y - records[i + 4]);
      const int extra = static_cast<int>(records[i + 5]);
      switch (kind) {
        case KeyDown:
        case KeyUp:
          Input::FeedKey(static_cast<KeyCode>(extra), kind == KeyDown);
          break;
        case Text:
          Input::FeedText(ui::EncodeUtf8(static_cast<char32_t>(extra)));
          break;
        case Wheel:
          if (engine_)
            engine_->Service<ui::UISystem>().AddScroll(Vec2(0, static_cast<float>(extra)));
          break;
        default:
          Pointer(kind, id, touch, point, extra);
      }
    }
    if (n < kRecord * 64) break;
  }
}

void WebWindow::Pointer(int kind, int id, bool touch, Vec2 point, int button) {
  if (!touch) {
    if (kind == Move) {
      Input::FeedPointerMove(point);
    } else if (button == 0) {
      if (kind == Down) Input::FeedPointerDown(point);
      if (kind == Up || kind == Cancel) Input::FeedPointerUp(point);
    } else if (button == 1 || button == 2) {
      // The page numbers the middle button 1 and the right one 2.
      Input::FeedMouseButton(button == 2 ? 1 : 2, kind == Down);
    }
    return;
  }
  // Touches: the first finger down drives the game until it lifts.
  if (kind == Down) {
    if (touchId_ >= 0) return;
    touchId_ = id;
    Input::FeedPointerDown(point, true);
    return;
  }
  if (id != touchId_) return;
  if (kind == Move) {
    Input::FeedPointerMove(point, true);
    return;
  }
  touchId_ = -1;
  // A cancelled touch (the browser took the gesture) lifts off the screen, so it taps nothing.
  Input::FeedPointerUp(kind == Cancel ? Vec2(-1.0f, -1.0f) : point, true);
}

void WebWindow::OnHidden(bool hidden) {
  if (hidden == hidden_ || !engine_) return;
  hidden_ = hidden;
  if (hidden) {
    engine_->SendApplicationPause(true);  // the game saves here
    WebStorage::Flush();
    BrowserLoop::Pause();
  } else {
    BrowserLoop::Resume();
    engine_->SendApplicationPause(false);
  }
}

}  // namespace engine

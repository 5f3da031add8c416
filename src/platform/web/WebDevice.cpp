/*
 * Routes haptic pulses, shares and notices from C++ into page JavaScript. Install hands Haptics
 * and Share their callbacks; each call then runs an EM_JS body that talks to the browser. Nothing
 * comes back to C++: a share's outcome reaches only the notice line or the console.
 */
#include "platform/web/WebDevice.h"

#include <emscripten.h>

#include "platform/device/Haptics.h"
#include "platform/device/Share.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, tapfort_vibrate, (int ms), {
  if (navigator.vibrate) try { navigator.vibrate(ms); } catch (e) {}
});

// The page's notice line (index.html), or the console where there is none.
EM_JS(void, tapfort_notice, (const char* text), {
  var message = UTF8ToString(text);
  if (Module.tapfortNotice) Module.tapfortNotice(message);
  else console.log('tapfort: ' + message);
});

// Both strings are copied into JavaScript before anything asynchronous starts, so the caller's
// buffers need to last only for this call.
EM_JS(void, tapfort_share, (const char* title, const char* text), {
  var t = UTF8ToString(title), body = UTF8ToString(text);
  function say(m) {
    if (Module.tapfortNotice) Module.tapfortNotice(m);
    else console.log('tapfort: ' + m);
  }
  function copy() {
    // Browsers leave out navigator.clipboard on pages not served securely, hence the test before
    // use. Only the body is copied; the title is dropped.
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(body).then(function() { say('Copied to the clipboard'); },
                                               function() { say('Could not share or copy'); });
    } else {
      say('Could not share or copy');
    }
  }
  if (navigator.share) {
    navigator.share({title: t, text: body}).then(function() { say('Shared'); }, function(e) {
      // AbortError means the player closed the sheet, so nothing is copied; other failures fall
      // back to the clipboard.
      if (e && e.name === 'AbortError') say('Not shared'); else copy();
    });
  } else {
    copy();
  }
});
// clang-format on

void Motor(HapticStrength strength) {
  tapfort_vibrate(strength == HapticStrength::Light   ? 10
                  : strength == HapticStrength::Heavy ? 35
                                                      : 20);
}

}  // namespace

void WebDevice::Install() {
  Haptics::SetMotor(&Motor);
  // The console's sharing (the log, the progress code): the page's share
  // sheet, else its clipboard; the page says how it went.
  Share::SetSheet([](const std::string& text) {
    tapfort_share("tapfort", text.c_str());
    ShareResult result;
    // The promises settle after this returns, so ok means handed over, not shared.
    result.ok = true;
    result.message = "handed to the browser to share or copy";
    return result;
  });
}

void WebDevice::Share(const std::string& title, const std::string& text) {
  tapfort_share(title.c_str(), text.c_str());
}

void WebDevice::Notice(const std::string& text) { tapfort_notice(text.c_str()); }

}  // namespace engine

/*
 * Connects the engine's haptics and sharing to the page through small JavaScript functions.
 * Install registers the motor and the share sheet, while Share and Notice call the page directly.
 * Messages from both go to the page's 'notice' element, or to the console if there is none.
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

// The hide timer is kept on Module and shared with tapfort_share: clearing it stops an older
// message's timer from hiding a newer one before its three seconds are up.
EM_JS(void, tapfort_notice, (const char* text), {
  var message = UTF8ToString(text);
  var box = document.getElementById('notice');
  if (!box) { console.log('tapfort: ' + message); return; }
  box.textContent = message;
  box.hidden = false;
  clearTimeout(Module.tapfortNoticeTimer);
  Module.tapfortNoticeTimer = setTimeout(function() { box.hidden = true; }, 3000);
});

// Both strings are decoded up front, because the promises settle after the call has returned and
// the C++ buffers may be gone by then.
EM_JS(void, tapfort_share, (const char* title, const char* text), {
  var t = UTF8ToString(title), body = UTF8ToString(text);
  function say(m) {
    var box = document.getElementById('notice');
    if (!box) { console.log('tapfort: ' + m); return; }
    box.textContent = m;
    box.hidden = false;
    clearTimeout(Module.tapfortNoticeTimer);
    Module.tapfortNoticeTimer = setTimeout(function() { box.hidden = true; }, 3000);
  }
  function copy() {
    // Browsers leave navigator.clipboard out of insecure pages, hence the test. Only the body is
    // copied, not the title.
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(body).then(function() { say('Copied to the clipboard'); },
                                               function() { say('Could not share or copy'); });
    } else {
      say('Could not share or copy');
    }
  }
  if (navigator.share) {
    navigator.share({title: t, text: body}).then(function() { say('Shared'); }, function(e) {
      // AbortError means the sheet was dismissed, so nothing is copied; other failures fall back
      // to the clipboard.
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
  // The console's "share the log": the page's share sheet, else its clipboard.
  Share::SetSheet([](const std::string& text) {
    // The page reports the real outcome later through its notice, so ok here only says that the
    // request was handed over.
    tapfort_share("tapfort log", text.c_str());
    ShareResult result;
    result.ok = true;
    result.message = "Sharing the log…";
    return result;
  });
}

void WebDevice::Share(const std::string& title, const std::string& text) {
  tapfort_share(title.c_str(), text.c_str());
}

void WebDevice::Notice(const std::string& text) { tapfort_notice(text.c_str()); }

}  // namespace engine

#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"
#include "platform/web_keys.h"

// The page's side. Every wait is one Asyncify sleep that a timer ends, or a
// keystroke (until_key), or the page becoming visible again. A timer counts
// whole milliseconds: a wait of a frame or so is rounded up and wakes once,
// at most a millisecond late, where the part left over by a timer rounded
// down would take a run of empty timers. The browser stretches a short
// timer set from a run of nested timers to 4 ms, so a wait shorter than
// that starts from a message, which begins a run afresh; it is rounded down
// and its last fraction of a millisecond is a message alone, so that short
// waits keep their pace.
// clang-format off
EM_JS(void, keltar_web_start, (), {
  var k = Module.keltarWeb = {wake: null, onKey: false, timer: 0, audio: null, quiet: 0};
  var canvas = document.getElementById('canvas');
  k.ctx = canvas.getContext('2d', {alpha: false});
  k.ctx.fillStyle = '#000';
  k.ctx.fillRect(0, 0, 640, 480);
  k.wakeNow = function() {
    var w = k.wake;
    k.wake = null;
    k.timer = 0;
    if (w) w();
  };
  k.shortMs = -1;  // a short wait's length, for the message to start
  k.channel = new MessageChannel();
  k.channel.port1.onmessage = function() {
    if (k.shortMs <= 0) {
      k.shortMs = -1;
      k.wakeNow();
      return;
    }
    k.timer = setTimeout(k.wakeNow, k.shortMs);
    k.shortMs = -1;
  };
  k.resume = function() {
    if (!k.wake) return;
    clearTimeout(k.timer);
    k.timer = 0;
    k.shortMs = -1;
    k.channel.port2.postMessage(0);
  };
  // The display's refresh, from the page's animation frames: the median
  // of two dozen gaps at the start (a frame the page was busy for is
  // longer); 1/60 s until then, for a rate outside 24 to 250 Hz, and for
  // one within 2 % of it (the page's clock counts tenths of a millisecond,
  // which makes 60 Hz look like 59.9).
  k.refresh = 1 / 60;
  var frames = [];
  var look = function(t) {
    frames.push(t);
    if (frames.length < 25) {
      requestAnimationFrame(look);
      return;
    }
    var gaps = [];
    for (var i = 1; i < frames.length; ++i) gaps.push(frames[i] - frames[i - 1]);
    gaps.sort(function(a, b) { return a - b; });
    var gap = gaps[gaps.length >> 1] / 1000;
    if (gap >= 1 / 250 && gap <= 1 / 24 && Math.abs(gap * 60 - 1) > 0.02) k.refresh = gap;
  };
  requestAnimationFrame(look);
  k.silence = function() {
    clearTimeout(k.quiet);
    k.quiet = setTimeout(function() {
      if (k.audio && k.audio.state === 'running') k.audio.suspend();
    }, 1000);
  };
});

EM_JS(void, keltar_web_wait, (double ms, int until_key), {
  var k = Module.keltarWeb;
  return Asyncify.handleSleep(function(wakeUp) {
    k.wake = wakeUp;
    k.onKey = until_key != 0;
    if (ms < 0) return;
    if (ms >= 4) {
      k.timer = setTimeout(k.wakeNow, Math.ceil(ms));
    } else {
      k.shortMs = Math.floor(ms);
      k.channel.port2.postMessage(0);
    }
  });
});

EM_JS(void, keltar_web_key_arrived, (), {
  var k = Module.keltarWeb;
  if (k.onKey) k.resume();
});

EM_JS(void, keltar_web_visible_again, (), {
  Module.keltarWeb.resume();
});

EM_JS(int, keltar_web_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(double, keltar_web_refresh, (), { return Module.keltarWeb.refresh; });

EM_JS(void, keltar_web_put, (const void* rgba, int x, int y, int w, int h), {
  var k = Module.keltarWeb;
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + y * 2560, h * 2560);
  k.ctx.putImageData(new ImageData(pixels, 640, h), 0, y, x, 0, w, h);
});

EM_JS(double, keltar_web_time_of_day, (), {
  var d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) + d.getMilliseconds() / 1000;
});

// The browser lets a page's sound start only from the player's own doing:
// the first key makes the AudioContext, within the key's event.
EM_JS(void, keltar_web_audio_unlock, (), {
  var k = Module.keltarWeb;
  try {
    if (!k.audio) {
      var A = window.AudioContext || window.webkitAudioContext;
      if (!A) return;
      k.audio = new A();
      k.silence();
    }
  } catch (e) {
    k.audio = null;
  }
});

// A square wave on one voice, a short ramp at each edge so that clicks do
// not pop; the context is suspended a second after the last tone, so a
// silent page costs nothing.
EM_JS(void, keltar_web_tone, (double hz, double seconds), {
  var k = Module.keltarWeb;
  var a = k.audio;
  if (!a || seconds <= 0) return;
  if (a.state !== 'running') a.resume();
  var t = a.currentTime + 0.005;
  var ramp = Math.min(0.002, seconds / 4);
  var o = a.createOscillator();
  var g = a.createGain();
  o.type = 'square';
  o.frequency.value = hz;
  g.gain.setValueAtTime(0, t);
  g.gain.linearRampToValueAtTime(0.06, t + ramp);
  g.gain.setValueAtTime(0.06, t + seconds - ramp);
  g.gain.linearRampToValueAtTime(0, t + seconds);
  o.connect(g);
  g.connect(a.destination);
  o.start(t);
  o.stop(t + seconds + 0.01);
  clearTimeout(k.quiet);
  k.quiet = setTimeout(k.silence, seconds * 1000);
});

EM_JS(void, keltar_web_audio_hold, (int hidden), {
  var a = Module.keltarWeb.audio;
  if (a && hidden && a.state === 'running') a.suspend();
});
// clang-format on

namespace keltar {

namespace {

WebPlatform* the_platform = nullptr;

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  keltar_web_audio_unlock();
  const auto key = KeystrokeOfWebKey(
      e->key, {.ctrl = e->ctrlKey != 0, .alt = e->altKey != 0, .meta = e->metaKey != 0});
  if (!key) return EM_FALSE;  // the browser's own: shortcuts, modifiers
  if (the_platform) the_platform->KeyArrived(*key);
  return EM_TRUE;  // the game's: no scrolling, no find-as-you-type
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (the_platform) the_platform->VisibilityChanged(e->hidden != 0);
  return EM_FALSE;
}

std::uint32_t Rgba(Rgb6 c) {
  return Widen6To8(c.r) | (Widen6To8(c.g) << 8) | (Widen6To8(c.b) << 16) | 0xFF000000u;
}

}  // namespace

WebPlatform::WebPlatform() : frame_(std::size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) {
  the_platform = this;
  keltar_web_start();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKeyDown);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  if (keltar_web_hidden()) hidden_since_ = PageSeconds();
}

bool WebPlatform::OpenDisplay() {
  display_open_ = true;
  last_present_ = -1;
  return true;
}

void WebPlatform::CloseDisplay() {
  display_open_ = false;
  std::fill(frame_.begin(), frame_.end(), 0xFF000000u);
  keltar_web_put(frame_.data(), 0, 0, kScreenWidth, kScreenHeight);
}

bool WebPlatform::Present(const FrameView& frame) {
  if (!display_open_ || PresentWaitSeconds() > 0) return false;
  for (int i = 0; i < 16; ++i) rgba_[i] = Rgba((*frame.palette)[i]);
  int top = kScreenHeight, bottom = -1, left = kScreenWidth, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    RowSpan span{0, kScreenWidth - 1};
    if (frame.changed) span = frame.changed[y];
    if (span.empty()) continue;
    const std::uint8_t* in = frame.pixels + y * kScreenWidth;
    std::uint32_t* out = frame_.data() + y * kScreenWidth;
    for (int x = span.left; x <= span.right; ++x) out[x] = rgba_[in[x] & 15];
    top = std::min(top, y);
    bottom = y;
    left = std::min<int>(left, span.left);
    right = std::max<int>(right, span.right);
  }
  if (bottom >= 0) keltar_web_put(frame_.data(), left, top, right - left + 1, bottom - top + 1);
  last_present_ = Now();
  refresh_ = keltar_web_refresh();
  return true;
}

double WebPlatform::PresentWaitSeconds() const {
  if (last_present_ < 0) return 0;
  return std::max(0.0, last_present_ + refresh_ - Now());
}

double WebPlatform::PageSeconds() const {
  return emscripten_get_now() / 1000;
}

double WebPlatform::Now() const {
  const double now = PageSeconds();
  return now - held_ - (hidden_since_ >= 0 ? now - hidden_since_ : 0);
}

double WebPlatform::TimeOfDay() const {
  return keltar_web_time_of_day();
}

void WebPlatform::HoldWhileHidden() {
  while (hidden_since_ >= 0) keltar_web_wait(-1, 0);
}

void WebPlatform::SleepUntil(double t) {
  for (;;) {
    HoldWhileHidden();
    const double left = t - Now();
    if (left <= 0) return;
    keltar_web_wait(left * 1000, 0);
  }
}

void WebPlatform::IdleUntil(double t) {
  for (;;) {
    HoldWhileHidden();
    const double left = t - Now();
    if (keys_.Size() > 0 || left <= 0) return;
    keltar_web_wait(left * 1000, 1);
  }
}

std::optional<Keystroke> WebPlatform::PollKeystroke() {
  HoldWhileHidden();
  return keys_.Pop();
}

void WebPlatform::StartTone(double hz, double seconds) {
  keltar_web_tone(hz, seconds);
}

void WebPlatform::KeyArrived(Keystroke k) {
  keys_.Push(k);  // a full buffer drops the key, as a keyboard does
  keltar_web_key_arrived();
}

void WebPlatform::VisibilityChanged(bool hidden) {
  const double now = PageSeconds();
  if (hidden && hidden_since_ < 0) {
    hidden_since_ = now;
  } else if (!hidden && hidden_since_ >= 0) {
    held_ += now - hidden_since_;
    hidden_since_ = -1;
    keltar_web_visible_again();
  }
  keltar_web_audio_hold(hidden);
}

void WebPlatform::ClearTextScreen() {
  for (auto& line : text_) line.clear();
}

void WebPlatform::WriteText(int row, int column, std::string_view cp437) {
  if (row < 1 || row > 25 || column < 1 || column > 80) return;
  std::string& line = text_[row - 1];
  const std::size_t at = std::size_t(column - 1);
  const std::string_view text = cp437.substr(0, 80 - at);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

std::vector<std::string> WebPlatform::TextLines() const {
  std::vector<std::string> lines;
  for (const auto& line : text_) {
    const auto end = line.find_last_not_of(' ');
    lines.push_back(end == std::string::npos ? "" : Cp437ToUtf8(line.substr(0, end + 1)));
  }
  return lines;
}

}  // namespace keltar

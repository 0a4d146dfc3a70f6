#include "platform/sdl_platform.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

#include "platform/program_exit.h"
#include "platform/screenshot.h"
#include "platform/sdl_keys.h"
#include "platform/window_icon.h"

namespace keltar {

namespace {

// SDL turns SIGINT and SIGTERM into a quit, as if the window were closed.
// A hang-up (the terminal the game was started from went away) ends the
// game the same way: in a name entry the score is still saved.
void HangUpAsTermination(int) {
  ::raise(SIGTERM);
}
void RouteHangUpToQuit() {
  struct sigaction hup {};
  if (::sigaction(SIGHUP, nullptr, &hup) != 0 || hup.sa_handler != SIG_DFL) return;  // nohup
  struct sigaction route {};
  route.sa_handler = HangUpAsTermination;
  sigemptyset(&route.sa_mask);
  ::sigaction(SIGHUP, &route, nullptr);
}

// Polls within this time of the last look at the window's events do not
// look again.
constexpr double kEventLook = 0.001;
// Waits let SDL look at its input at least this often, even when nothing
// came from the display server (it keeps the screen saver off and finds
// controllers plugged in).
constexpr double kPumpAtLeast = 1.0;
// A controller without a device node to sleep on is looked at this often,
// so that a press still arrives within a few milliseconds ...
constexpr double kUnwatchedLook = 0.008;
// ... and a controller whose node reports without a pause (some send their
// whole state a few hundred times a second) wakes a wait no more often.
constexpr double kNodesQuiet = 0.008;
// After a device node came or went, SDL looks for controllers again after
// this time, and then after three times the time before, while that is
// below the last.
constexpr double kPlugLookFirst = 0.05, kPlugLookLast = 1.0;
constexpr double kNever = std::numeric_limits<double>::infinity();
// The last part of a sleep is timed by the system clock alone ...
constexpr double kFineSleep = 0.003;
// ... on the system's absolute-time sleep with a timer slack of one
// nanosecond. There is no watching of the clock at the end: a wake-up is a
// little late (here 0.05 ms typically, 0.15 ms in a hundred, a millisecond or
// two now and then on a busy or virtual machine), but the running deadline of
// Delay makes up for it in the next wait, so the pace holds to a fraction of
// a per cent; watching the clock for even a quarter of a millisecond per wait
// doubled what a game's bursts of short waits cost the processor.
void SleepUntilMonotonic(double t) {
  timespec ts{};
  ts.tv_sec = time_t(t);
  ts.tv_nsec = long((t - double(ts.tv_sec)) * 1e9);
  if (ts.tv_nsec >= 1000000000L) {
    ++ts.tv_sec;
    ts.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void SleepPrecisely(double t) {
  SleepUntilMonotonic(t);
}

// SDL falls back to drawing off screen when it finds no display; that only
// counts as a display when it was asked for by name.
bool ShowsOnScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view d = driver;
  if (d != "offscreen" && d != "dummy") return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && std::string_view(asked).find(d) != std::string_view::npos;
}

// Keeps the libraries below SDL from writing to the terminal where they
// cannot work anyway. The Wayland client library prints an error when it
// finds no runtime directory to look for a compositor in; without one (and
// without a socket or an absolute display path) Wayland is left out of the
// video drivers SDL tries. A driver list the player gives is kept.
void QuietVideoDrivers() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (std::getenv("XDG_RUNTIME_DIR") != nullptr || std::getenv("WAYLAND_SOCKET") != nullptr ||
      (display != nullptr && display[0] == '/')) {
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view d = SDL_GetVideoDriver(i);
    // The off-screen drivers are for those who ask for them by name.
    if (d == "wayland" || d == "offscreen" || d == "dummy" || d == "evdev") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += d;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::uint32_t PaletteArgb(Rgb6 c) {
  return 0xFF000000u | std::uint32_t(Widen6To8(c.r)) << 16 | std::uint32_t(Widen6To8(c.g)) << 8 |
         Widen6To8(c.b);
}

void ConvertFrame(const FrameView& frame, void* argb, int pitch, int scale, const SDL_Rect& part) {
  std::uint32_t lut[16];
  for (int i = 0; i < 16; ++i) lut[i] = PaletteArgb((*frame.palette)[i]);
  auto* out = static_cast<std::uint8_t*>(argb);
  const std::size_t row_bytes = std::size_t(part.w) * scale * 4;
  std::uint64_t pairs[256];  // two pixels, in memory order
  for (int i = 0; i < 256; ++i) {
    const std::uint64_t first = lut[i & 15], second = lut[i >> 4];
    pairs[i] =
        std::endian::native == std::endian::little ? first | second << 32 : first << 32 | second;
  }
  const bool bytes_of_eight = part.x % 8 == 0 && part.w % 8 == 0;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint8_t* src = frame.pixels + y * kScreenWidth + part.x;
    std::uint8_t* dst = out + std::ptrdiff_t(y - part.y) * scale * pitch;
    if (scale == 1 && bytes_of_eight && std::endian::native == std::endian::little) {
      // Two pixels per lookup, eight indices per load: three times as fast
      // as one lookup per pixel.
      for (int x = 0; x < part.w; x += 8) {
        std::uint64_t v;
        std::memcpy(&v, src + x, 8);
        const std::uint64_t p[4] = {pairs[(v & 15) | ((v >> 4) & 0xF0)],
                                    pairs[((v >> 16) & 15) | ((v >> 20) & 0xF0)],
                                    pairs[((v >> 32) & 15) | ((v >> 36) & 0xF0)],
                                    pairs[((v >> 48) & 15) | ((v >> 52) & 0xF0)]};
        std::memcpy(dst + x * 4, p, sizeof p);
      }
    } else if (scale == 2) {
      for (int x = 0; x < part.w; ++x) {
        const std::uint64_t p = pairs[(src[x] & 15) * 17];  // the pixel twice
        std::memcpy(dst + x * 8, &p, 8);
      }
    } else {
      auto* d = dst;
      for (int x = 0; x < part.w; ++x) {
        const std::uint32_t v = lut[src[x] & 15];
        for (int k = 0; k < scale; ++k, d += 4) std::memcpy(d, &v, 4);
      }
    }
    for (int r = 1; r < scale; ++r) std::memcpy(dst + std::ptrdiff_t(r) * pitch, dst, row_bytes);
  }
}

std::vector<SDL_Rect> ChangedParts(const RowSpan* changed, int most, const std::uint8_t* shown,
                                   const std::uint8_t* pixels) {
  std::vector<SDL_Rect> parts;
  // Rows closer than this are drawn as one part, and byte columns closer
  // than the other: a few pixels more to convert cost less than another
  // rectangle to draw and send.
  constexpr int kJoinGap = 8, kColumnGap = 2;
  constexpr int kColumns = kScreenWidth / 8;
  using Columns = std::bitset<kColumns>;
  Columns band;
  int top = -1, bottom = -1;
  const auto flush = [&] {
    if (top < 0) return;
    for (int c = 0; c < kColumns;) {
      if (!band[std::size_t(c)]) {
        ++c;
        continue;
      }
      const int first = c;
      int last = c;
      for (++c; c < kColumns; ++c) {
        if (!band[std::size_t(c)]) continue;
        if (c - last - 1 > kColumnGap) break;
        last = c;
      }
      parts.push_back({first * 8, top, (last - first + 1) * 8, bottom - top + 1});
    }
    top = -1;
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    const RowSpan& r = changed[y];
    if (r.empty()) continue;
    Columns row;
    const std::size_t at = std::size_t(y) * kScreenWidth;
    for (int c = r.left / 8; c <= r.right / 8; ++c) {
      const std::size_t x = at + std::size_t(c) * 8;
      if (shown == nullptr || pixels == nullptr || std::memcmp(shown + x, pixels + x, 8) != 0) {
        row.set(std::size_t(c));
      }
    }
    if (row.none()) continue;
    if (top >= 0 && y - bottom > kJoinGap) flush();
    if (top < 0) {
      top = y;
      band.reset();
    }
    band |= row;
    bottom = y;
  }
  flush();
  if (int(parts.size()) > most) {
    SDL_Rect all = parts.front();
    for (const SDL_Rect& p : parts) SDL_UnionRect(&all, &p, &all);
    parts.assign(1, all);
  }
  return parts;
}

PictureLayout LayoutPicture(int width, int height) {
  PictureLayout l;
  int w = width, h = height;
  if (std::int64_t(width) * 3 >= std::int64_t(height) * 4) {
    w = std::min(width, int(std::lround(height * 4.0 / 3.0)));
  } else {
    h = std::min(height, int(std::lround(width * 3.0 / 4.0)));
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  l.dest = {(width - w) / 2, (height - h) / 2, w, h};
  l.direct = w % kScreenWidth == 0 && h == w / kScreenWidth * kScreenHeight;
  l.scale = l.direct ? w / kScreenWidth : std::max(1, (w + kScreenWidth - 1) / kScreenWidth);
  return l;
}

SdlPlatform::SdlPlatform(SdlOptions options) : options_(options) {
  // Sleeps end as close to their deadline as the system can make it: a
  // default slack of 50 microseconds doubles the typical lateness of a wait.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  QuietAlsa();  // SDL's ALSA driver uses the same library
}

SdlPlatform::~SdlPlatform() {
  CloseDisplay();
  speaker_.Close();
  if (sdl_used_) SDL_Quit();
}

bool SdlPlatform::OpenDisplay() {
  if (window_ != nullptr) return true;
  sdl_used_ = true;
  display_error_.clear();
  const auto refuse = [this](std::string why) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      why = "DISPLAY and WAYLAND_DISPLAY are not set (" + why + ")";
    }
    display_error_ = std::move(why);
    CloseDisplay();
    return false;
  };
  QuietVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return refuse(SDL_GetError());
  video_ = true;
  RouteHangUpToQuit();
  if (!ShowsOnScreen()) return refuse("SDL found only its off-screen driver");
  int scale = options_.scale;
  SDL_Rect usable{};
  if (scale <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
  }
  scale = std::max(scale, 1);
  // Switching to another window while in full screen keeps the game's window.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The software renderer on the window system's shared-memory surface: for
  // a 640 x 480 picture it takes less time per frame than a GL driver that
  // renders on the processor, and a sixth of its memory. SDL_RENDER_DRIVER
  // in the environment chooses another; where this one cannot be made SDL
  // takes the next it has.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  window_ = SDL_CreateWindow("KELTAR I", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ != nullptr) {
    SetWindowIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ == nullptr) return refuse(SDL_GetError());
  if (options_.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  FindDisplayConnection();
  // Without controller support the keyboard alone plays.
  controllers_.Open();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  scale_in_upload_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // 0 means no limit (the software renderer).
  max_texture_ = std::min(info.max_texture_width, info.max_texture_height);
  if (max_texture_ <= 0) max_texture_ = 1 << 30;
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
  SDL_StartTextInput();
  UpdateInterval();
  closed_ = false;
  next_present_ = 0;
  pixels_.assign(std::size_t(kScreenWidth) * kScreenHeight, 0);
  palette_ = {};
  whole_next_ = true;
  if (!Redraw(true)) return refuse(SDL_GetError());
  // The speaker opens with the first tone: the menus make no sound, and an
  // open device costs wake-ups even while it is silent.
  return true;
}

void SdlPlatform::FindDisplayConnection() {
  x_fd_ = -1;
  x_display_ = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display != nullptr) {
    x_display_ = info.info.x11.display;
    x_fd_ = ConnectionNumber(info.info.x11.display);
  }
#endif
  x_put_.Attach(window_);
}

void SdlPlatform::CloseDisplay() {
  x_fd_ = -1;
  x_display_ = nullptr;
  x_put_.Detach();
  controllers_.Close();
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_ = false;
}

bool SdlPlatform::MakeTextures(int scale) {
  // Opaque pixels in the window surface's usual format: drawn as a plain copy.
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                             kScreenWidth * scale, kScreenHeight * scale);
  frame_scale_ = frame_ != nullptr ? scale : 1;
  if (frame_ != nullptr) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  return frame_ != nullptr;
}

void SdlPlatform::DestroyTextures() {
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  target_ = frame_ = nullptr;
  target_scale_ = 0;
}

void SdlPlatform::Upload(const SDL_Rect& part) {
  void* argb = nullptr;
  int pitch = 0;
  const int k = frame_scale_;
  const SDL_Rect scaled = {part.x * k, part.y * k, part.w * k, part.h * k};
  if (SDL_LockTexture(frame_, &scaled, &argb, &pitch) != 0) return;
  ConvertFrame({pixels_.data(), &palette_}, argb, pitch, k, part);
  SDL_UnlockTexture(frame_);
}

namespace {

// The black bars around the picture in an output of w x h.
std::array<SDL_Rect, 4> BarsAround(const SDL_Rect& d, int w, int h) {
  return {SDL_Rect{0, 0, w, d.y},
          {0, d.y + d.h, w, h - d.y - d.h},
          {0, d.y, d.x, d.h},
          {d.x + d.w, d.y, w - d.x - d.w, d.h}};
}

bool IsXrgb(const SDL_Surface* s) {
  return s != nullptr && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
         s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

void* PixelAt(SDL_Surface* s, int x, int y) {
  return static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch + x * 4;
}

// Parts up to this size are sent with the request itself and not waited
// for; larger ones go through SDL's shared memory and its round trip. Under
// Xvfb a 2x cell took 9 microseconds that way against 95, a 2x row of text
// (160 kilobytes) 60 against 106, but a quarter of the 2x picture (1.2
// megabytes) 520 against 270.
constexpr long kSendWithRequest = 256 * 1024;

// The first frame after a keystroke was taken may come this much before the
// refresh is over. Without it a key that comes just after a frame was shown
// (or is still on its way through the X server then) waits a whole refresh
// and then the wake-up's lateness (0.1 to 0.2 ms on a virtual machine) and
// its own present on top; with it, a key is on the screen within one
// refresh. The next frame waits the longer, so on average frames still come
// at most once per refresh.
constexpr double kKeyFrameEarly = 0.001;
// Any frame may come this much before its refresh, and the next one keeps to
// the refresh after: a wait that ends a little before a refresh (its
// wake-up is late by a different amount each time) shows its frame at
// once instead of sleeping again for the rest.
constexpr double kFrameEarly = 0.0005;
// A frame shown up to this much after its refresh keeps the refresh grid
// too, so that the lateness of wake-ups does not push the grid later and
// later past the ends of the waits it was in step with.
constexpr double kFrameLate = 0.002;

}  // namespace

bool SdlPlatform::RedrawOnSurface(const PictureLayout& l, int w, int h, bool show) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr || s->w != w || s->h != h || !IsXrgb(s)) return false;
  // The picture goes where it is shown: the frame textures are not needed
  // (at 2x they held another five megabytes).
  DestroyTextures();
  on_surface_ = true;
  frame_scale_ = l.scale;
  for (const SDL_Rect& bar : BarsAround(l.dest, w, h)) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(s, &bar, 0);
  }
  ConvertFrame({pixels_.data(), &palette_}, PixelAt(s, l.dest.x, l.dest.y), s->pitch, l.scale);
  if (show) SDL_UpdateWindowSurface(window_);
  return true;
}

bool SdlPlatform::Redraw(bool show) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  drawn_w_ = w;
  drawn_h_ = h;
  const PictureLayout l = LayoutPicture(w, h);
  if (scale_in_upload_ && l.direct && RedrawOnSurface(l, w, h, show)) return true;
  on_surface_ = false;
  const int side = l.scale * std::max(kScreenWidth, kScreenHeight);
  const bool fits = side <= max_texture_;
  // The software renderer gets the frame texture at the whole multiple,
  // scaled smoothly from there; other renderers get it at 1x.
  const int scale = scale_in_upload_ && fits ? l.scale : 1;
  if (frame_ == nullptr || (scale_in_upload_ && scale != frame_scale_)) {
    SDL_Texture* old = frame_;
    if (MakeTextures(scale)) {
      if (old != nullptr) SDL_DestroyTexture(old);
    } else if (old != nullptr) {
      frame_ = old;
      frame_scale_ = 1;
    }
    if (frame_ == nullptr) return false;
    Upload();
  }
  SDL_Texture* source = frame_;
  SDL_SetTextureScaleMode(frame_, l.direct ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (!scale_in_upload_ && !l.direct && l.scale > 1 && targets_supported_ && fits) {
    if (target_scale_ != l.scale) {
      if (target_ != nullptr) SDL_DestroyTexture(target_);
      target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  kScreenWidth * l.scale, kScreenHeight * l.scale);
      target_scale_ = target_ != nullptr ? l.scale : 0;
      if (target_ != nullptr) {
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
      }
    }
    if (target_ != nullptr && SDL_SetRenderTarget(renderer_, target_) == 0) {
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = target_;
    }
  }
  // Black bars around the picture (the picture itself covers the rest).
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const SDL_Rect& bar : BarsAround(l.dest, w, h)) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  SDL_RenderCopy(renderer_, source, nullptr, &l.dest);
  if (show) SDL_RenderPresent(renderer_);
  return true;
}

bool SdlPlatform::ShowParts(const std::vector<SDL_Rect>& parts) {
  // The software renderer's window surface keeps what was drawn before;
  // when the picture sits in the window as it did at the last full redraw,
  // drawing the changed parts is enough, and only they are sent to the
  // display server (a whole 2x picture is five megabytes per frame, one
  // 24 x 24 cell 9 kilobytes).
  if (!scale_in_upload_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureLayout l = LayoutPicture(w, h);
  if (w != drawn_w_ || h != drawn_h_ || !l.direct || l.scale != frame_scale_) return false;
  if (parts.empty()) return true;
  SDL_Surface* surface = nullptr;
  if (on_surface_) {
    surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w != w || surface->h != h || !IsXrgb(surface)) return false;
  }
  const int k = frame_scale_;
  std::vector<SDL_Rect> shown;
  shown.reserve(parts.size());
  for (const SDL_Rect& p : parts) {
    const SDL_Rect from = {p.x * k, p.y * k, p.w * k, p.h * k};
    const SDL_Rect to = {l.dest.x + from.x, l.dest.y + from.y, from.w, from.h};
    if (surface != nullptr) {
      ConvertFrame({pixels_.data(), &palette_}, PixelAt(surface, to.x, to.y), surface->pitch, k, p);
    } else {
      SDL_RenderCopy(renderer_, frame_, &from, &to);
    }
    shown.push_back(to);
  }
  if (surface == nullptr) SDL_RenderFlush(renderer_);
  // A hidden or minimised window shows nothing (as SDL_RenderPresent does).
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return true;
  return Send(shown);
}

bool SdlPlatform::Send(const std::vector<SDL_Rect>& rects) {
  long bytes = 0;
  for (const SDL_Rect& r : rects) bytes += long(r.w) * r.h * 4;
  if (bytes <= kSendWithRequest && x_put_.Attached()) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != nullptr && x_put_.Put(*surface, rects.data(), int(rects.size()))) return true;
  }
  return SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) == 0;
}

bool SdlPlatform::Present(const FrameView& frame) {
  if (renderer_ == nullptr) return false;
  const double now = Now();
  if (now < FrameDue()) return false;
  // Frames keep to their refreshes: one that came early (answering a key)
  // takes the time it borrowed from the next one, one a little late gives
  // the time back; after a longer pause the refreshes count from now.
  next_present_ = (now - next_present_ <= kFrameLate ? next_present_ : now) + interval_;
  answering_key_ = false;
  // Only what changed since the last frame shown is converted, drawn and
  // sent: a cell of a game, the rows that show a palette entry that drifts.
  std::vector<SDL_Rect> parts;
  if (frame.changed == nullptr || whole_next_) {
    std::memcpy(pixels_.data(), frame.pixels, pixels_.size());
    parts.assign(1, kWholeFrame);
  } else {
    // Under the same palette only the pixels that differ from the frame
    // shown need drawing and sending.
    const bool same_palette = *frame.palette == palette_;
    parts = ChangedParts(frame.changed, 8, same_palette ? pixels_.data() : nullptr, frame.pixels);
    for (int y = 0; y < kScreenHeight; ++y) {
      const RowSpan& r = frame.changed[y];
      if (r.empty()) continue;
      const std::size_t at = std::size_t(y) * kScreenWidth + std::size_t(r.left);
      std::memcpy(pixels_.data() + at, frame.pixels + at, std::size_t(r.right - r.left + 1));
    }
  }
  palette_ = *frame.palette;
  if (!on_surface_) {
    for (const SDL_Rect& p : parts) Upload(p);
  }
  if (whole_next_ || redraw_ || !ShowParts(parts)) Redraw(true);
  whole_next_ = false;
  redraw_ = false;
  return true;
}

double SdlPlatform::PresentWaitSeconds() const {
  if (renderer_ == nullptr) return 0;
  return std::max(0.0, FrameDue() - Now());
}

double SdlPlatform::FrameDue() const {
  return next_present_ - (answering_key_ ? kKeyFrameEarly : kFrameEarly);
}

void SdlPlatform::SetPresentInterval(double seconds) {
  interval_ = seconds;
  interval_fixed_ = true;
  next_present_ = 0;
}

void SdlPlatform::UpdateInterval() {
  if (interval_fixed_ || window_ == nullptr) return;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  int hz = 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
  interval_ = 1.0 / (hz > 0 ? hz : 60);
}

double SdlPlatform::TimeOfDay() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + double(ts.tv_nsec) * 1e-9;
}

void SdlPlatform::TakeScreenshot() {
  if (renderer_ == nullptr) return;
  const SavedScreenshot shot =
      SaveScreenshot(pixels_.data(), palette_, PicturesDirectory([](const char* name) {
                       const char* v = std::getenv(name);
                       return std::string(v ? v : "");
                     }),
                     std::time(nullptr));
  if (shot.saved) {
    std::printf("keltar: screenshot saved to %s\n", shot.path.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "keltar: no screenshot: %s\n", shot.error.c_str());
  }
}

bool SdlPlatform::Fullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::ToggleFullscreen() {
  const bool leave = Fullscreen();
  SDL_SetWindowFullscreen(window_, leave ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(leave ? SDL_ENABLE : SDL_DISABLE);
  redraw_ = true;
}

void SdlPlatform::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateInterval();
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
          hidden_ = false;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures: make them again from the last frame.
      DestroyTextures();
      redraw_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      switch (TranslateKeyEvent(e, keys_)) {
        case WindowCommand::kToggleFullscreen:
          ToggleFullscreen();
          break;
        case WindowCommand::kScreenshot:
          TakeScreenshot();
          break;
        case WindowCommand::kNone:
          break;
      }
      break;
    default:
      controllers_.Handle(e, Now(), keys_);
      break;
  }
}

void SdlPlatform::DrainEvents() {
  speaker_.CloseIfIdle(MonotonicSeconds());
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
  if (Away()) HoldWhileAway();
  controllers_.Tick(Now(), keys_);
  if (redraw_ && renderer_ != nullptr) Redraw(true);
  redraw_ = false;
  if (closed_) throw ProgramExit{0};
}

void SdlPlatform::HoldWhileAway() {
  if (!options_.hold_when_unfocused || clock_.holding() || closed_) return;
  clock_.Hold(MonotonicSeconds());
  speaker_.Pause(true);
  while (Away() && !closed_) {
    if (redraw_ && renderer_ != nullptr) Redraw(true);
    redraw_ = false;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1000) == 1) Handle(e);
  }
  speaker_.Pause(false);
  clock_.Release(MonotonicSeconds());
}

void SdlPlatform::HandleEvents() {
  events_seen_ = pumped_ = Now();
  if (video_) SDL_PumpEvents();
  DrainEvents();
}

bool SdlPlatform::WaitForDisplay(double t, bool until_key) {
  // Nothing from the display server yet: sleep on its connection until t.
  // A timeout means nothing came, so the queue is known to be empty without
  // asking SDL to look (each look reads the connection a dozen times).
  // SDL reads the controllers only when it looks, so the sleep also ends
  // when one of their device nodes has something.
  if (Now() - pumped_ >= kPumpAtLeast) HandleEvents();
  while (!until_key || keys_.Size() == 0) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Events read from the connection already (while waiting for a reply,
    // say) would not wake the sleep: this takes them in, with one read.
    if (XEventsQueued(static_cast<::Display*>(x_display_), QueuedAfterReading) > 0) {
      HandleEvents();
      continue;
    }
#endif
    const double now = Now();
    if (now >= t) return false;
    // When SDL has to look although nothing woke the sleep: at a held
    // arrow's next repeat (it comes without an event), and soon again while
    // a controller has no node to sleep on.
    double look = until_key ? controllers_.NextRepeat() : kNever;
    if (controllers_.Unwatched() > 0) {
      look = std::min(look, std::max(pumped_, controllers_looked_) + kUnwatchedLook);
    }
    if (plug_look_at_ >= 0) look = std::min(look, plug_look_at_);
    const bool nodes = now >= nodes_quiet_until_;
    const double end = std::min({t, look, nodes ? kNever : nodes_quiet_until_});
    const InputNodes::Woken woken = controllers_.Nodes().Wait(x_fd_, end - now, nodes);
    if (woken == InputNodes::Woken::kDisplay) {
      HandleEvents();  // an event, or a signal SDL turns into one
      continue;
    }
    if (woken == InputNodes::Woken::kOther) continue;
    if (woken == InputNodes::Woken::kPlugged) {
      // A device node came or went: SDL looks for controllers now and, as
      // the system may announce a new one or make it readable a little
      // later, again after 0.05, 0.2 and 0.65 s.
      plug_step_ = kPlugLookFirst;
      plug_look_at_ = Now() + plug_step_;
      HandleEvents();
      continue;
    }
    if (woken == InputNodes::Woken::kTime) {
      events_seen_ = Now();
      if (end >= t) return false;
      if (end < look) continue;  // the nodes are waited on again
    } else {
      nodes_quiet_until_ = Now() + kNodesQuiet;
    }
    if (plug_look_at_ >= 0 && Now() >= plug_look_at_) {
      plug_step_ *= 3;
      plug_look_at_ = plug_step_ < kPlugLookLast ? Now() + plug_step_ : -1;
    }
    // Only the controllers are looked at: the display connection had
    // nothing, and reading it would cost a dozen reads.
    controllers_looked_ = Now();
    SDL_GameControllerUpdate();
    DrainEvents();
  }
  return true;
}

void SdlPlatform::SleepUntil(double t) {
  if (closed_) throw ProgramExit{0};
  if (video_ && x_fd_ >= 0) {
    // Events are taken as they come; keystrokes stay in the buffer.
    WaitForDisplay(t, false);
    return;
  }
  for (;;) {
    const double left = t - Now();
    if (left <= 0) return;
    if (!video_ || left <= kFineSleep) {
      SleepPrecisely(clock_.RealTime(t));
      return;
    }
    // Wait for the window's events until shortly before the end: a key or a
    // click that comes meanwhile is taken at once, and an idle wait costs
    // one wake-up. The rest is timed finely.
    SDL_Event e;
    const int ms = std::max(1, int((left - kFineSleep) * 1000));
    const bool got = SDL_WaitEventTimeout(&e, ms) == 1;
    events_seen_ = pumped_ = Now();
    if (got) Handle(e);
    DrainEvents();
  }
}

void SdlPlatform::IdleUntil(double t) {
  if (closed_) throw ProgramExit{0};
  if (!video_) {
    SleepUntil(t);
    return;
  }
  DrainEvents();
  if (x_fd_ >= 0) {
    // One wake-up, at t or at the first keystroke.
    WaitForDisplay(t, true);
    return;
  }
  // Elsewhere through SDL (which, with a controller plugged in, looks for
  // its input every millisecond): at the end of the time, rounded up to the
  // millisecond, or at the first keystroke; other events (the mouse, the
  // window uncovered) are handled on the way.
  for (;;) {
    if (keys_.Size() > 0) return;
    const double left = t - Now();
    if (left <= 0) return;
    // An arrow held on a controller repeats without events: its next repeat
    // ends the wait as a keystroke would.
    const double wait = std::clamp(controllers_.NextRepeat() - Now(), 0.0, left);
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, int(std::ceil(wait * 1000))) == 1;
    events_seen_ = pumped_ = Now();
    if (got) Handle(e);
    DrainEvents();
    // SDL's timeout counts whole milliseconds and may end a little early:
    // a repeat not quite due yet is waited for again.
    if (!got && (Now() >= t || !(controllers_.NextRepeat() <= t))) return;
  }
}

std::optional<Keystroke> SdlPlatform::PollKeystroke() {
  // Fetching the window's events costs a round trip to the display server;
  // a burst of polls within a millisecond shares one fetch.
  if (Now() - events_seen_ >= kEventLook) {
    HandleEvents();
  } else {
    DrainEvents();
  }
  auto key = keys_.Pop();
  if (key) answering_key_ = true;
  return key;
}

bool SdlPlatform::ReadBack(std::vector<std::uint32_t>& argb, int& width, int& height, bool redraw) {
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    return false;
  }
  if (redraw) Redraw(false);
  argb.assign(std::size_t(width) * height, 0);
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                       width * 4) == 0;
  SDL_RenderPresent(renderer_);
  return ok;
}

}  // namespace keltar

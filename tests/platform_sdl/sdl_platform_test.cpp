#include "platform/sdl_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "platform/program_exit.h"
#include "platform/sdl_audio.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

// --- the pure parts ---

TEST(PaletteArgb, WidensSixBitsToEight) {
  struct {
    std::uint8_t six;
    std::uint32_t eight;
  } cases[] = {{0, 0}, {18, 73}, {21, 85}, {25, 101}, {42, 170}, {63, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(PaletteArgb({c.six, 0, 0}), 0xFF000000u | c.eight << 16) << int(c.six);
    EXPECT_EQ(PaletteArgb({0, c.six, 0}), 0xFF000000u | c.eight << 8) << int(c.six);
    EXPECT_EQ(PaletteArgb({0, 0, c.six}), 0xFF000000u | c.eight) << int(c.six);
  }
}

TEST(ConvertFrame, EachPixelBecomesASquareOfItsColourRowsPitchApart) {
  Palette palette{};
  for (int i = 0; i < 16; ++i) palette[i] = {std::uint8_t(i * 4), std::uint8_t(63 - i), 21};
  std::vector<std::uint8_t> pixels(640 * 480);
  for (int i = 0; i < 640 * 480; ++i) pixels[i] = std::uint8_t((i * 5 + i / 640 * 3) % 16);
  for (int scale : {1, 2, 3}) {
    const int width = 640 * scale, pitch_pixels = width + 8;  // rows with padding
    const std::uint32_t unwritten = 0x12345678;
    std::vector<std::uint32_t> out(std::size_t(pitch_pixels) * 480 * scale, unwritten);
    ConvertFrame({pixels.data(), &palette}, out.data(), pitch_pixels * 4, scale);
    int wrong = 0;
    for (int y = 0; y < 480 * scale; ++y) {
      for (int x = 0; x < pitch_pixels; ++x) {
        const std::uint32_t want =
            x < width ? PaletteArgb(palette[pixels[(y / scale) * 640 + x / scale]]) : unwritten;
        if (out[std::size_t(y) * pitch_pixels + x] != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

// What a frame sends: the cells that changed, not the rows between them.
TEST(ChangedParts, OnlyTheColumnsWhosePixelsChanged) {
  struct Cell {
    int x, y, colour;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;  // 24 x 24 cells drawn into the frame
    bool compare;             // the pixels shown before are known (same palette)
    std::vector<SDL_Rect> parts;
  };
  const Case cases[] = {
      {"a snake's head and tail in one row",
       {{48, 24, 3}, {480, 24, 0}},
       true,
       {{48, 24, 24, 24}}},  // the tail cell was black already
      {"head and tail both coloured",
       {{48, 24, 3}, {480, 24, 5}},
       true,
       {{48, 24, 24, 24}, {480, 24, 24, 24}}},
      {"cells 16 pixels apart", {{48, 24, 3}, {88, 24, 3}}, true, {{48, 24, 64, 24}}},
      {"the same pixels drawn again", {{48, 24, 0}}, true, {}},
      {"another palette: every changed column",
       {{48, 24, 3}, {480, 24, 0}},
       false,
       {{48, 24, 456, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Display d;
    d.TakeChanged();
    const std::vector<std::uint8_t> before(d.pixels(), d.pixels() + 640 * 480);
    for (const Cell& cell : c.cells)
      d.FillBox(cell.x, cell.y, cell.x + 23, cell.y + 23, cell.colour);
    const FrameView f = d.Frame();
    const std::vector<SDL_Rect> parts =
        ChangedParts(f.changed, 8, c.compare ? before.data() : nullptr, f.pixels);
    ASSERT_EQ(parts.size(), c.parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(SDL_RectEquals(&parts[i], &c.parts[i]))
          << parts[i].x << "," << parts[i].y << " " << parts[i].w << "x" << parts[i].h;
    }
  }
}

TEST(LayoutPicture, LargestCentredFourByThreeWithItsWholeMultiple) {
  struct {
    int w, h;
    SDL_Rect dest;
    int scale;
    bool direct;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}, 1, true},
      {1280, 960, {0, 0, 1280, 960}, 2, true},
      {1400, 960, {60, 0, 1280, 960}, 2, true},      // wide window: bars left and right
      {1921, 1440, {0, 0, 1920, 1440}, 3, true},     // an odd pixel left over
      {1280, 1100, {0, 70, 1280, 960}, 2, true},     // tall window: bars top and bottom
      {1000, 500, {166, 0, 667, 500}, 2, false},     // no whole number: via 2x
      {1920, 1080, {240, 0, 1440, 1080}, 3, false},  // full HD: via 3x
      {800, 1000, {0, 200, 800, 600}, 2, false},
      {320, 240, {0, 0, 320, 240}, 1, false},  // smaller than the picture
  };
  for (const auto& c : cases) {
    const PictureLayout l = LayoutPicture(c.w, c.h);
    EXPECT_TRUE(l.dest.x == c.dest.x && l.dest.y == c.dest.y && l.dest.w == c.dest.w &&
                l.dest.h == c.dest.h)
        << c.w << "x" << c.h << ": " << l.dest.x << "," << l.dest.y << " " << l.dest.w << "x"
        << l.dest.h;
    EXPECT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(l.direct, c.direct) << c.w << "x" << c.h;
  }
}

// --- the window, under SDL's offscreen video driver ---

const Palette& kStandard = Display::Standard();

std::uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | r << 16 | g << 8 | b;
}

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // KELTAR_WINDOW_TEST_VIDEO runs these tests on another video driver
    // (wayland, under a compositor, say).
    const char* video = std::getenv("KELTAR_WINDOW_TEST_VIDEO");
    env_.Set("SDL_VIDEODRIVER", video != nullptr ? video : "offscreen");
    env_.Set("SDL_AUDIODRIVER", "dummy");
    // The software renderer reads back exactly what it drew.
    env_.Set("SDL_RENDER_DRIVER", "software");
    ASSERT_TRUE(platform_.OpenDisplay()) << SDL_GetError();
    platform_.SetPresentInterval(0);
  }

  // Presents the pixels and reads back what the window shows.
  void Show() {
    ASSERT_TRUE(platform_.Present({pixels_.data(), &kStandard}));
    ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_));
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(platform_.window(), w, h);
    platform_.PollKeystroke();  // takes in the resize
  }
  std::uint32_t Shown(int x, int y) const { return shown_[std::size_t(y) * width_ + x]; }
  void Fill(int index) { pixels_.assign(pixels_.size(), std::uint8_t(index)); }

  ScopedEnv env_;
  SdlPlatform platform_;
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(640 * 480, 0);
  std::vector<std::uint32_t> shown_;
  int width_ = 0, height_ = 0;
};

TEST_F(SdlWindow, OpensResizableTitledWindowAndShowsThePaletteColours) {
  EXPECT_STREQ(SDL_GetWindowTitle(platform_.window()), "KELTAR I");
  EXPECT_TRUE(SDL_GetWindowFlags(platform_.window()) & SDL_WINDOW_RESIZABLE);
  // Sixteen bands of 40 pixels, one per colour index.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels_[y * 640 + x] = std::uint8_t(x / 40);
  }
  Show();
  // The offscreen desktop has room for 1x only; another may open larger.
  ASSERT_EQ(width_ % 640, 0);
  ASSERT_EQ(height_, width_ / 640 * 480);
  const int k = width_ / 640;
  struct {
    int index;
    std::uint32_t argb;
  } cases[] = {{0, Argb(0, 0, 0)},       {1, Argb(0, 0, 170)},     {6, Argb(170, 85, 0)},
               {7, Argb(101, 101, 101)}, {8, Argb(73, 73, 73)},    {9, Argb(85, 85, 255)},
               {14, Argb(255, 170, 85)}, {15, Argb(255, 255, 255)}};
  for (const auto& c : cases) {
    EXPECT_EQ(Shown((c.index * 40 + 20) * k, 240 * k), c.argb) << "index " << c.index;
  }
}

TEST_F(SdlWindow, WholeMultipleShowsEveryPixelAsASharpSquareInsideBlackBars) {
  // A pattern in which every pixel differs from its neighbours.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels_[y * 640 + x] = std::uint8_t((x + 3 * y) % 7 + 8);
  }
  Resize(1400, 960);
  Show();
  ASSERT_EQ(width_, 1400);
  ASSERT_EQ(height_, 960);
  int wrong = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const bool inside = x >= 60 && x < 1340;
      const std::uint32_t want =
          inside ? PaletteArgb(kStandard[pixels_[(y / 2) * 640 + (x - 60) / 2]]) : Argb(0, 0, 0);
      if (Shown(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Frames after the first convert and copy only the rows that changed; what
// the window shows must be the whole new frame all the same, also after a
// palette change (every row) and at a new window size.
TEST_F(SdlWindow, FramesThatChangeAFewRowsShowTheWholeFrame) {
  const auto expect_shown = [&](const Palette& palette, int scale, int left) {
    int wrong = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = left; x < left + 640 * scale; ++x) {
        const std::uint32_t want =
            PaletteArgb(palette[pixels_[(y / scale) * 640 + (x - left) / scale]]);
        if (Shown(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels_[y * 640 + x] = std::uint8_t((x / 8 + y) % 16);
  Resize(1400, 960);
  Show();
  for (int y : {0, 100, 101, 300, 479}) pixels_[y * 640 + 7 * y % 640] = 15;
  Show();
  expect_shown(kStandard, 2, 60);
  Palette dark = kStandard;
  dark[3] = {10, 20, 30};
  pixels_[200 * 640] = 3;
  ASSERT_TRUE(platform_.Present({pixels_.data(), &dark}));
  ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_));
  expect_shown(dark, 2, 60);
  Resize(640, 480);
  pixels_[5] = 1;
  Show();
  expect_shown(kStandard, 1, 0);
}

// Frames from display memory carry what changed since the frame before, and
// only that is converted and drawn; the window must show exactly what a
// whole frame shows, after any mix of drawing and palette changes.
TEST_F(SdlWindow, PartialFramesShowExactlyWhatAWholeFrameShows) {
  Display d;
  for (int y = 480; y < Display::kHeight; ++y)
    for (int x = 0; x < 640; ++x) d.SetPixel(x, y, (x / 3 + y) % 16);  // the store
  d.StandardPalette();
  std::mt19937 rnd(15);
  const auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
  const auto expect_shown = [&](int scale, int left, int step) {
    int wrong = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = left; x < left + 640 * scale; ++x) {
        const int index = d.ReadPixel((x - left) / scale, y / scale);
        if (Shown(x, y) != PaletteArgb(d.palette()[std::size_t(index)]) && ++wrong <= 3)
          ADD_FAILURE() << "step " << step << " at " << x << "," << y;
      }
    return wrong;
  };
  struct {
    int w, h, scale, left;
  } sizes[] = {{640, 480, 1, 0}, {1400, 960, 2, 60}};
  for (const auto& size : sizes) {
    Resize(size.w, size.h);
    for (int step = 1; step <= 60; ++step) {
      for (int k = 0, n = 1 + pick(3); k < n; ++k) {
        switch (pick(5)) {
          case 0: {
            const int x = pick(640), y = pick(480);
            d.FillBox(x, y, std::min(639, x + pick(40)), std::min(479, y + pick(40)), pick(16));
            break;
          }
          case 1:
            d.SetPaletteEntry(pick(16), pick(64), pick(64), pick(64));
            break;
          case 2: {
            const int width = 1 + pick(8), height = 1 + pick(30);
            d.CopyBlock(8 * pick(80 - width), 480 + pick(339 - height), 8 * pick(80 - width),
                        pick(480 - height), width, height);
            break;
          }
          case 3:
            d.SetPixel(pick(640), pick(480), pick(16));
            break;
          default:
            d.WritePlaneByte(pick(480), pick(80), pick(4), std::uint8_t(pick(256)));
        }
      }
      ASSERT_TRUE(platform_.Present(d.Frame()));
      d.TakeChanged();
      if (step % 6 != 0) continue;
      ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_, false));
      ASSERT_EQ(width_, size.w);
      ASSERT_EQ(expect_shown(size.scale, size.left, step), 0) << size.w << "x" << size.h;
    }
  }
}

// A frame in which one cell changed draws that cell and leaves the rest of
// the window alone; a new window size draws it all.
TEST_F(SdlWindow, OnlyTheChangedPartIsDrawn) {
  Display d;
  d.StandardPalette();
  Resize(1280, 960);
  ASSERT_TRUE(platform_.Present(d.Frame()));
  d.TakeChanged();
  // A mark in the window that no frame drew.
  SDL_Surface* surface = SDL_GetWindowSurface(platform_.window());
  if (surface == nullptr) GTEST_SKIP() << "the window has no surface of its own here";
  const std::uint32_t mark = SDL_MapRGB(surface->format, 1, 2, 3);
  static_cast<std::uint32_t*>(surface->pixels)[700 * surface->pitch / 4 + 900] = mark;
  const auto mark_kept = [&] { return Shown(900, 700) == Argb(1, 2, 3); };

  d.FillBox(24, 48, 47, 71, 9);  // one 24 x 24 cell
  ASSERT_TRUE(platform_.Present(d.Frame()));
  d.TakeChanged();
  ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_, false));
  EXPECT_EQ(Shown(48, 96), Argb(85, 85, 255));
  EXPECT_EQ(Shown(95, 143), Argb(85, 85, 255));
  EXPECT_EQ(Shown(96, 143), Argb(0, 0, 0));
  EXPECT_TRUE(mark_kept());
  d.SetPaletteEntry(9, 63, 0, 0);  // only the cell shows entry 9
  ASSERT_TRUE(platform_.Present(d.Frame()));
  d.TakeChanged();
  ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_, false));
  EXPECT_EQ(Shown(60, 100), Argb(255, 0, 0));
  EXPECT_TRUE(mark_kept());

  Resize(1400, 960);
  ASSERT_TRUE(platform_.ReadBack(shown_, width_, height_, false));
  EXPECT_EQ(Shown(60 + 60, 100), Argb(255, 0, 0));
  EXPECT_EQ(Shown(900, 700), Argb(0, 0, 0));
}

TEST_F(SdlWindow, OtherSizesFillTheFourByThreeAreaWithEvenRows) {
  Resize(1000, 500);  // the picture is 667 x 500 at x 166
  Fill(14);
  Show();
  ASSERT_EQ(width_, 1000);
  for (int y = 0; y < 500; y += 7) {
    EXPECT_EQ(Shown(165, y), Argb(0, 0, 0)) << y;
    EXPECT_EQ(Shown(166, y), Argb(255, 170, 85)) << y;
    EXPECT_EQ(Shown(500, y), Argb(255, 170, 85)) << y;
    EXPECT_EQ(Shown(832, y), Argb(255, 170, 85)) << y;
    EXPECT_EQ(Shown(833, y), Argb(0, 0, 0)) << y;
  }
  // Rows alternately white and black. Scaled straight to 500 rows with
  // nearest pixels every 24th picture row would come out twice as thick;
  // scaled smoothly from 640 x 480 hardly a row would stay pure. Through 2x
  // many rows stay pure black or white, and no two neighbours show the same
  // pure colour.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels_[y * 640 + x] = y % 2 ? 0 : 15;
  }
  Show();
  const std::uint32_t white = Argb(255, 255, 255), black = Argb(0, 0, 0);
  int doubled = 0, pure = 0;
  for (int y = 0; y < 500; ++y) {
    const bool is_pure = Shown(500, y) == white || Shown(500, y) == black;
    if (is_pure && y > 0 && Shown(500, y) == Shown(500, y - 1)) ++doubled;
    if (is_pure) ++pure;
  }
  EXPECT_EQ(doubled, 0);
  EXPECT_GT(pure, 200);
}

TEST_F(SdlWindow, PresentsAtMostOncePerInterval) {
  platform_.SetPresentInterval(10);
  const FrameView frame{pixels_.data(), &kStandard};
  EXPECT_TRUE(platform_.Present(frame));
  EXPECT_FALSE(platform_.Present(frame));
  EXPECT_GT(platform_.PresentWaitSeconds(), 9.0);
  EXPECT_LE(platform_.PresentWaitSeconds(), 10.0);
  platform_.SetPresentInterval(0);
  EXPECT_DOUBLE_EQ(platform_.PresentWaitSeconds(), 0);
  EXPECT_TRUE(platform_.Present(frame));
}

// A key that comes just after a frame was shown is answered within one
// refresh: the frame after a keystroke was taken may come a millisecond
// early (any other half a millisecond), and the frame after that waits the
// millisecond longer.
TEST_F(SdlWindow, TheFrameAnsweringAKeyMayComeAMillisecondEarly) {
  platform_.SetPresentInterval(0.3);
  const FrameView frame{pixels_.data(), &kStandard};
  // When the next frame may come. Each look may come out a little early (by
  // the time between its two readings of the clock), so the latest of a
  // few counts.
  const auto due = [&] {
    double latest = 0;
    for (int i = 0; i < 3; ++i) {
      latest = std::max(latest, platform_.Now() + platform_.PresentWaitSeconds());
    }
    return latest;
  };
  ASSERT_TRUE(platform_.Present(frame));
  const double plain = due();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym = {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0};
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  ASSERT_TRUE(platform_.PollKeystroke().has_value());
  const double answering = due();
  EXPECT_NEAR(plain - answering, 0.0005, 0.0002);
  EXPECT_FALSE(platform_.Present(frame));
  platform_.SleepUntil(answering);
  const double before = platform_.Now();
  ASSERT_TRUE(platform_.Present(frame));
  const double after = platform_.Now();
  // Shown within the borrowed millisecond (or up to 2 ms after the refresh),
  // the next frame keeps to the refresh after; shown later than that, the
  // interval counts from it (and that frame too may come half a millisecond
  // early).
  const double next = due();
  if (before <= plain + 0.0005 + 0.002) {
    EXPECT_NEAR(next, plain + 0.3, 0.0002);
  } else {
    EXPECT_GE(next, before + 0.3 - 0.0005 - 0.0002);
    EXPECT_LE(next, after + 0.3 - 0.0005 + 0.0002);
  }
}

TEST_F(SdlWindow, KeysArriveInOrderAndAltEnterTogglesFullScreen) {
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  auto key = [](SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym = {sc, sym, mod, 0};
    e.key.windowID = 0;
    return e;
  };
  auto text = [](const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    return e;
  };
  push(key(SDLK_UP, SDL_SCANCODE_UP));
  push(key(SDLK_a, SDL_SCANCODE_A));
  push(text("a"));
  push(text("ü"));
  push(key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  push(key(SDLK_RETURN, SDL_SCANCODE_RETURN));
  std::vector<Keystroke> got;
  while (auto k = platform_.PollKeystroke()) got.push_back(*k);
  EXPECT_EQ(got, (std::vector<Keystroke>{Keystroke::Extended(72), Keystroke::Ordinary('a'),
                                         Keystroke::Ordinary(129), Keystroke::Ordinary(13)}));
  EXPECT_TRUE(platform_.Fullscreen());
  push(key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT));
  EXPECT_EQ(platform_.PollKeystroke(), std::nullopt);
  EXPECT_FALSE(platform_.Fullscreen());
}

TEST_F(SdlWindow, ClosingTheWindowEndsTheProgramFromPollAndSleep) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    platform_.PollKeystroke();
    ADD_FAILURE() << "PollKeystroke returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_THROW(platform_.SleepUntil(platform_.Now() + 0.01), ProgramExit);
}

// SIGTERM and SIGINT (through SDL) and a hang-up end the program as a closed
// window does, from the next poll.
TEST_F(SdlWindow, AHangUpEndsTheProgramAsAClosedWindowDoes) {
  for (int signal_number : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    ASSERT_TRUE(platform_.OpenDisplay());
    ::raise(signal_number);
    EXPECT_THROW(platform_.SleepUntil(platform_.Now() + 0.05), ProgramExit);
  }
}

SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// Lost focus or minimised, the window holds the game: a wait lasts until the
// window is back (another thread brings it back), and the game's clock does
// not count the time away.
TEST_F(SdlWindow, TheGameHoldsWhileTheWindowIsAwayAndItsClockStandsStill) {
  const std::pair<Uint8, Uint8> aways[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
  for (const auto& [away, back] : aways) {
    SCOPED_TRACE(int(away));
    SDL_Event gone = WindowEvent(away);
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    const double game0 = platform_.Now(), real0 = MonotonicSeconds();
    std::thread returns([back = back] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      SDL_Event e = WindowEvent(back);
      SDL_PushEvent(&e);
    });
    platform_.SleepUntil(game0 + 0.05);
    const double real = MonotonicSeconds() - real0, game = platform_.Now() - game0;
    returns.join();
    EXPECT_GE(real, 0.29);
    EXPECT_GE(game, 0.05);
    EXPECT_LT(game, 0.2);
  }
}

TEST(SdlPlatform, WithoutTheHoldTheGameGoesOnWhileItsWindowIsAway) {
  ScopedEnv env;
  env.Set("SDL_VIDEODRIVER", "offscreen");
  env.Set("SDL_AUDIODRIVER", "dummy");
  SdlPlatform platform({.hold_when_unfocused = false});
  ASSERT_TRUE(platform.OpenDisplay()) << SDL_GetError();
  SDL_Event gone = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&gone), 1);
  const double game0 = platform.Now(), real0 = MonotonicSeconds();
  platform.SleepUntil(game0 + 0.1);
  const double game = platform.Now() - game0, real = MonotonicSeconds() - real0;
  EXPECT_LT(real, 0.25);  // a hold would last until the window comes back: never here
  EXPECT_NEAR(game, real, 0.01);
}

TEST(SdlPlatform, RefusesWithoutADisplayToShowOn) {
  struct {
    const char* what;
    const char* driver;
  } cases[] = {
      {"a video driver that does not exist", "nonexistent"},
      // Without a display SDL would quietly draw off screen.
      {"no display and no driver asked for", nullptr},
  };
  for (const auto& c : cases) {
    if (!c.driver && access("/dev/dri", F_OK) == 0) {
      continue;  // a console display may be reachable here
    }
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", c.driver);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    SdlPlatform platform;
    EXPECT_FALSE(platform.OpenDisplay()) << c.what;
    EXPECT_EQ(platform.window(), nullptr) << c.what;
    std::vector<std::uint8_t> pixels(640 * 480);
    EXPECT_FALSE(platform.Present({pixels.data(), &kStandard})) << c.what;
    EXPECT_EQ(platform.PollKeystroke(), std::nullopt) << c.what;
    EXPECT_EQ(platform.PresentWaitSeconds(), 0) << c.what;
  }
}

TEST(SdlPlatform, TonesStartAtOnceWithOrWithoutAnAudioDevice) {
  for (const char* driver : {"dummy", "nonexistent"}) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", driver);
    SdlPlatform platform;
    const double t0 = platform.Now();
    platform.StartTone(440, 0.2);
    platform.StartTone(880, 0.03 / 18.2);
    EXPECT_LT(platform.Now() - t0, 0.2) << driver;  // the caller keeps the timing
  }
}

TEST(SdlSpeaker, OpensWithTheFirstToneAndClosesAfterSilence) {
  {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    SdlSpeaker speaker;
    EXPECT_FALSE(speaker.Available());  // a silent menu keeps no device open
    speaker.Play(600, 0.002);
    ASSERT_TRUE(speaker.Available());
    SDL_Delay(60);  // the device plays the tone out
    speaker.CloseIfIdle(MonotonicSeconds());
    EXPECT_TRUE(speaker.Available());  // not silent for long enough yet
    speaker.CloseIfIdle(MonotonicSeconds() + SdlSpeaker::kIdleSeconds + 1);
    EXPECT_FALSE(speaker.Available());
    speaker.Play(800, 0.002);  // the next tone opens it again
    EXPECT_TRUE(speaker.Available());
  }
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "nonexistent");
  SdlSpeaker mute;
  mute.Play(600, 0.002);
  EXPECT_FALSE(mute.Available());
}

TEST(SdlPlatform, ClocksWorkWithoutAWindow) {
  SdlPlatform platform;
  const double t = platform.Now() + 0.005;
  platform.SleepUntil(t);
  EXPECT_GE(platform.Now(), t);

  // Local wall time: with the zone three hours east of UTC.
  struct Zone : ScopedEnv {
    ~Zone() { tzset(); }  // after the variables are back
  } env;
  env.Set("TZ", "XYZ-3");
  tzset();
  const double expected = std::fmod(double(std::time(nullptr)) + 3 * 3600.0, 86400.0);
  const double tod = platform.TimeOfDay();
  EXPECT_GE(tod, 0);
  EXPECT_LT(tod, 86400);
  const double diff = std::remainder(tod - expected, 86400.0);
  EXPECT_LT(std::abs(diff), 1.5);
  // Resolution far below a hundredth of a second.
  double a = platform.TimeOfDay(), b = a;
  while (b == a) b = platform.TimeOfDay();
  EXPECT_LT(b - a, 0.001);
}

}  // namespace
}  // namespace keltar

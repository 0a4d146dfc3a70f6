#pragma once
// The real back end: the picture in an SDL2 window, the keyboard from SDL
// events, the speaker through ALSA or SDL audio, the monotonic and the wall clock of
// the system, and text mode on the terminal the program was started from.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/held_clock.h"
#include "platform/key_buffer.h"
#include "platform/platform.h"
#include "platform/sdl_controller.h"
#include "platform/speaker.h"
#include "platform/terminal_text.h"
#include "platform/x11_window_put.h"

namespace keltar {

// A palette entry as opaque ARGB8888, each channel widened from 6 to 8 bits
// as (c x 255 + 31) / 63, so 63 is 255 and 42 is 170.
std::uint32_t PaletteArgb(Rgb6 c);
// Writes the visible rows of the frame as ARGB8888, rows `pitch` bytes
// apart, each pixel as a square of scale x scale (nearest-pixel scaling).
// With a part of the frame, only that part is written, its top-left pixel at
// argb (fastest when its left edge and width are multiples of 8).
inline constexpr SDL_Rect kWholeFrame = {0, 0, kScreenWidth, kScreenHeight};
void ConvertFrame(const FrameView& frame, void* argb, int pitch, int scale = 1,
                  const SDL_Rect& part = kWholeFrame);
// The parts of a frame that changed, as rectangles of whole byte columns:
// runs of changed rows, runs close together joined, each with the columns any
// of its rows changed, columns far apart in separate rectangles (a snake's
// head and tail in one row are two cells, not the row between them); never
// more than `most` rectangles. Given the pixels shown before and the pixels
// now (under the same palette), a byte column whose pixels did not change
// is left out.
std::vector<SDL_Rect> ChangedParts(const RowSpan* changed, int most = 8,
                                   const std::uint8_t* shown = nullptr,
                                   const std::uint8_t* pixels = nullptr);

// Where the picture goes in an output of width x height pixels: the largest
// 4:3 rectangle, centred, black around it. When that rectangle is a whole
// multiple of 640 x 480 the picture is scaled to it with nearest pixels
// (direct); otherwise it is scaled with nearest pixels to the next whole
// multiple and from there smoothly to the rectangle, so that every picture
// row comes out equally thick.
struct PictureLayout {
  SDL_Rect dest{};
  int scale = 1;
  bool direct = true;
};
PictureLayout LayoutPicture(int width, int height);

// How the player asked for the window and the sound.
struct SdlOptions {
  int scale = 0;  // the window at scale x 640 x 480; 0: the largest whole multiple that fits
  bool fullscreen = false;  // start in desktop full screen
  bool mute = false;        // no sound at all (the game keeps its timing)
  // The game holds while its window has lost the focus or is minimised.
  bool hold_when_unfocused = true;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(SdlOptions options = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window "KELTAR I" at the largest whole multiple of 640 x 480
  // that fits the desktop's usable area (or at the scale asked for). False
  // when there is no display to show it on: SDL video, the window or the
  // renderer cannot be made, or SDL would only draw off screen without
  // having been asked to; DisplayError() then says why.
  bool OpenDisplay() override;
  const std::string& DisplayError() const { return display_error_; }
  void CloseDisplay() override;
  bool Present(const FrameView& frame) override;
  double PresentWaitSeconds() const override;

  // The game's clock: the monotonic clock less the time the game held.
  double Now() const override { return clock_.GameTime(MonotonicSeconds()); }
  double TimeOfDay() const override;
  // Sleeps in short slices, handling window events in between (a closed
  // window throws ProgramExit, an uncovered or resized one is drawn again).
  void SleepUntil(double t) override;
  void IdleUntil(double t) override;
  std::optional<Keystroke> PollKeystroke() override;

  // Both speakers play a tone asked for while the last one plays straight
  // after it.
  bool QueuesTones() const override { return true; }
  void StartTone(double hz, double seconds) override {
    if (!options_.mute) speaker_.Play(hz, seconds);
  }

  void ClearTextScreen() override { text_.Clear(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    text_.Write(row, column, cp437);
  }

  // --- for tests, benchmarks and diagnostics ---
  SDL_Window* window() const { return window_; }
  bool Fullscreen() const;
  int Controllers() const { return controllers_.Count(); }
  // Finds the device nodes of controllers plugged in from now on elsewhere
  // than SDL says, for instance a FIFO standing in for one.
  void SetControllerNodes(const SdlControllers::NodeOf& node_of) {
    controllers_.SetNodeOf(node_of);
  }
  // Watches one more folder where the nodes of controllers plugged in may
  // appear, with the beginnings of their names; false when it cannot.
  bool WatchControllerFolder(const std::string& folder, const std::vector<std::string>& prefixes) {
    return controllers_.Nodes().WatchFolder(folder, prefixes);
  }
  // Reads back what the window shows, as ARGB8888 rows of width pixels:
  // after drawing the last frame again, or as it is (redraw false).
  bool ReadBack(std::vector<std::uint32_t>& argb, int& width, int& height, bool redraw = true);
  // Overrides the shortest time between two shown frames (by default one
  // refresh of the display the window is on).
  void SetPresentInterval(double seconds);

 private:
  void HandleEvents();
  // Sleeps on the display server's connection and the controllers' device
  // nodes until t (or a keystroke pending, until_key, which a held arrow's
  // repeat also ends), taking the window's events as they come; true at a
  // keystroke. A controller without a node is looked at on a timer.
  bool WaitForDisplay(double t, bool until_key);
  void FindDisplayConnection();
  // Handles the events already fetched; throws ProgramExit once the window was closed.
  void DrainEvents();
  void Handle(const SDL_Event& e);
  // The frame texture at scale x 640 x 480 (only where the picture is not
  // drawn straight into the window surface).
  bool MakeTextures(int scale);
  void DestroyTextures();
  // Converts the kept frame into the frame texture: all of it, or a part.
  void Upload(const SDL_Rect& part = kWholeFrame);
  // Draws and shows only the given parts of the frame where that shows the
  // same picture as a whole redraw; false when a whole redraw is needed.
  bool ShowParts(const std::vector<SDL_Rect>& parts);
  // Draws the whole window again (and shows it, show); false when it
  // cannot be drawn.
  bool Redraw(bool show);
  // The whole window drawn into its surface directly: the software
  // renderer's window surface in 32-bit XRGB, the picture at a whole multiple.
  bool RedrawOnSurface(const PictureLayout& l, int w, int h, bool show);
  // Hands the parts of the window surface to the display server.
  bool Send(const std::vector<SDL_Rect>& rects);
  void ToggleFullscreen();
  // The window has lost the focus, is minimised or hidden.
  bool Away() const { return !focused_ || minimized_ || hidden_; }
  // While the window is away (and the player wants the hold), waits for it
  // to come back, its picture kept drawn and the sound paused; the game's
  // clock stands still meanwhile.
  void HoldWhileAway();
  // The screenshot key: the last frame shown as a PNG file in the player's
  // pictures directory; one line on standard output says where.
  void TakeScreenshot();
  void UpdateInterval();
  // When the next frame may be shown.
  double FrameDue() const;

  SdlOptions options_;
  std::string display_error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // the frame at frame_scale_ x 640 x 480
  int frame_scale_ = 1;
  SDL_Texture* target_ = nullptr;  // the whole multiple of a smooth scaling
  int target_scale_ = 0;
  bool targets_supported_ = false;
  // The software renderer gets the frame at the whole multiple already: the
  // conversion scales faster than the renderer does.
  bool scale_in_upload_ = false;
  // The picture is converted straight into the window surface: no frame
  // texture, and a changed cell is one conversion and one small request.
  bool on_surface_ = false;
  X11WindowPut x_put_;
  int max_texture_ = 0;
  bool video_ = false;
  bool sdl_used_ = false;
  bool closed_ = false;
  bool redraw_ = false;
  bool whole_next_ = true;         // the next frame is taken whole (the window is new)
  int drawn_w_ = 0, drawn_h_ = 0;  // the output size of the last full redraw
  double events_seen_ = -1;        // when the window's events were last known
  double pumped_ = -1;             // when SDL last looked at its input
  // A controller's node that woke a wait is not waited on again before this
  // time: a device that reports all the time wakes the program at that pace.
  double nodes_quiet_until_ = -1;
  double controllers_looked_ = -1;  // when SDL last looked at the controllers alone
  // When SDL looks for controllers again after a device node came or went
  // (-1: it need not), and how long after the look before.
  double plug_look_at_ = -1;
  double plug_step_ = 0;
  // The X server's connection (the window is on X11), else -1: waits sleep
  // on it directly.
  int x_fd_ = -1;
  void* x_display_ = nullptr;

  double interval_ = 1.0 / 60;
  bool interval_fixed_ = false;
  double next_present_ = 0;
  // A keystroke was taken since the last frame shown: the next frame answers it.
  bool answering_key_ = false;

  // The last frame shown, kept to draw it again after the renderer lost its textures.
  std::vector<std::uint8_t> pixels_;
  Palette palette_{};

  HeldClock clock_;
  bool focused_ = true, minimized_ = false, hidden_ = false;

  KeyBuffer keys_;
  SdlControllers controllers_;
  Speaker speaker_;
  TerminalText text_ = TerminalText::Stdout();
};

}  // namespace keltar

#pragma once
// The web back end: the picture in the page's canvas, the keyboard from the
// page's key events, the speaker through WebAudio, the page's clock, and
// text mode kept for the closing screen. Waits give the browser its turn
// (ASYNCIFY), so the page stays responsive and idle while the game waits.
// While the page is hidden the game holds, and its clock with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/platform.h"

namespace keltar {

class WebPlatform : public Platform {
 public:
  // Takes the page's canvas (id "canvas") and its key and visibility events.
  WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  bool Present(const FrameView& frame) override;
  double PresentWaitSeconds() const override;
  // The page's clock without the time it was hidden.
  double Now() const override;
  double TimeOfDay() const override;
  void SleepUntil(double t) override;
  void IdleUntil(double t) override;
  std::optional<Keystroke> PollKeystroke() override;
  void StartTone(double hz, double seconds) override;
  void ClearTextScreen() override;
  void WriteText(int row, int column, std::string_view cp437) override;

  // The text screen as UTF-8 lines, trailing blanks removed (for the
  // closing screen).
  std::vector<std::string> TextLines() const;

  // Called from the page's events.
  void KeyArrived(Keystroke k);
  void VisibilityChanged(bool hidden);

 private:
  // Waits while the page is hidden; the clock stands still meanwhile.
  void HoldWhileHidden();
  double PageSeconds() const;

  KeyBuffer keys_;
  std::array<std::uint32_t, 16> rgba_{};
  std::vector<std::uint32_t> frame_;  // 640 x 480 RGBA, as the canvas takes it
  double last_present_ = -1;
  // One refresh of the display: a frame shown sooner would replace the one
  // before before the page is drawn.
  double refresh_ = 1.0 / 60;
  double held_ = 0;           // seconds the page was hidden, all together
  double hidden_since_ = -1;  // while hidden: when it went hidden
  bool display_open_ = false;
  std::array<std::string, 25> text_;
};

}  // namespace keltar

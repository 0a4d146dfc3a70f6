#pragma once
// A recorded run of the program: everything from outside that decides what
// the program does, so that the run can be played again bit for bit.
//
// The program's own clock is its keyboard polls: every look at the keyboard
// is one step, whatever the wall clock did meanwhile. Given the same keys at
// the same polls and the same readings of the time of day (the random seed,
// the speed calibration), the program draws the same screens in the same
// order; the pace in between comes from the program's own waits.
//
// The file is plain text, one item per line, fields apart by one blank:
//
//   keltar-recording 1        the format and its version
//   NAME VALUE...             header lines (version, rules, tempo, file ...),
//                             chosen by the program that writes them
//   begin                     the end of the header
//   clock POLL SECONDS        a reading of the time of day (seconds since
//                             midnight, exact); the first one seeds the
//                             random numbers
//   key POLL CODE COUNT       the keystroke that poll number POLL returned
//                             (COUNT 1: character CODE; 2: extended key CODE)
//   close POLL                the window was closed after POLL polls
//   end POLL STATUS           the program ended by itself after POLL polls
//
// Polls are counted from 0. A recording is written as the run goes, a line at
// a time, so a crash or a kill keeps everything up to its last line.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace keltar {

inline constexpr const char* kRecordingFormat = "keltar-recording";
inline constexpr int kRecordingFormatVersion = 1;

struct RecordedEvent {
  enum class Kind { kClock, kKey, kClose, kEnd };
  Kind kind = Kind::kKey;
  long long poll = 0;
  double seconds = 0;  // kClock
  Keystroke key;       // kKey
  int status = 0;      // kEnd
};

struct Recording {
  // The header lines between the format line and "begin", as written.
  std::vector<std::pair<std::string, std::string>> header;
  std::vector<RecordedEvent> events;
  // The value of the first header line of that name, if any.
  std::optional<std::string> Header(const std::string& name) const;
};

// Reads a recording; nullopt with the reason (and the line) when the text is
// not one. A recording cut off in the middle of its last line (a kill while
// writing) is read up to that line.
std::optional<Recording> ParseRecording(const std::string& text, std::string* error);

// A back end in front of another: passes every call through, for the two
// below to change what they must.
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}
  bool OpenDisplay() override { return inner_.OpenDisplay(); }
  void CloseDisplay() override { inner_.CloseDisplay(); }
  bool Present(const FrameView& frame) override { return inner_.Present(frame); }
  double PresentWaitSeconds() const override { return inner_.PresentWaitSeconds(); }
  double Now() const override { return inner_.Now(); }
  double TimeOfDay() const override { return inner_.TimeOfDay(); }
  void SleepUntil(double t) override { inner_.SleepUntil(t); }
  void IdleUntil(double t) override { inner_.IdleUntil(t); }
  std::optional<Keystroke> PollKeystroke() override { return inner_.PollKeystroke(); }
  void StartTone(double hz, double seconds) override { inner_.StartTone(hz, seconds); }
  bool QueuesTones() const override { return inner_.QueuesTones(); }
  void ClearTextScreen() override { inner_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    inner_.WriteText(row, column, cp437);
  }

 protected:
  Platform& inner_;
};

// Passes everything through to the real back end and writes what the run
// takes from outside to a file, a flushed line at a time. The file is made
// only once the picture mode is on (a start without a display leaves no
// file); what came before is written then. A file that cannot be made or no
// longer written is reported once on standard error, the game goes on
// unrecorded, and failed() says so.
class RecordingPlatform : public ForwardingPlatform {
 public:
  // `open` makes the file when the display has opened (null: it could not,
  // errno says why); `name` names it in messages. The recording starts with
  // the format line, the header and "begin".
  RecordingPlatform(Platform& inner, std::function<std::FILE*()> open, std::string name,
                    const std::vector<std::pair<std::string, std::string>>& header);
  // Writes to a file the caller made and closes.
  RecordingPlatform(Platform& inner, std::FILE* out,
                    const std::vector<std::pair<std::string, std::string>>& header);
  ~RecordingPlatform() override;
  RecordingPlatform(const RecordingPlatform&) = delete;
  RecordingPlatform& operator=(const RecordingPlatform&) = delete;

  // Notes that the program ended by itself with this status (nothing when
  // the window was closed: the recording says so already), and closes the
  // file.
  void Ended(int status);
  // True when the recording is not whole: the file could not be made,
  // written or closed.
  bool failed() const { return failed_; }
  // Called with each key just before the program gets it.
  void OnKey(std::function<void(long long poll, Keystroke)> f) { on_key_ = std::move(f); }

  bool OpenDisplay() override;
  double TimeOfDay() const override;
  void SleepUntil(double t) override;
  void IdleUntil(double t) override;
  std::optional<Keystroke> PollKeystroke() override;

 private:
  void Line(const std::string& text) const;
  void Fail(const char* what) const;
  void Close();
  template <class F>
  void NotingClose(F&& f);

  std::function<std::FILE*()> open_;
  std::string name_;
  std::FILE* out_ = nullptr;
  bool owned_ = true;            // made here, closed here
  mutable std::string pending_;  // written before the file was made
  mutable bool failed_ = false;
  bool closed_ = false;
  long long polls_ = 0;
  std::function<void(long long, Keystroke)> on_key_;
};

// Thrown when a replay has run to the end of its recording, or the player
// stopped it with Esc.
struct ReplayEnd {
  bool stopped_by_player = false;
};

// Plays a recording through a back end: the recorded keys come at their
// polls and the recorded readings of the time of day in their order; keys
// typed meanwhile are dropped, except Esc, which ends the replay.
class ReplayPlatform : public ForwardingPlatform {
 public:
  ReplayPlatform(Platform& inner, const Recording& recording);

  // How many polls the program has made, and how many recorded keys it took.
  long long polls() const { return polls_; }
  // Where the replay left the recording: a reading of the time of day that
  // the recording does not have, or one taken at another poll than recorded
  // (the rules have changed since), as a line of text; empty when none.
  const std::string& divergence() const { return divergence_; }
  // The recorded ending, if the program ended by itself while recording.
  std::optional<int> recorded_status() const { return recorded_status_; }
  // Called with each recorded key just before the program gets it.
  void OnKey(std::function<void(long long poll, Keystroke)> f) { on_key_ = std::move(f); }
  // Called when the run is about to end: the program leaves the picture
  // mode, or the replay ends it (where the recording ends, or by Esc).
  void OnLeave(std::function<void()> f) { on_leave_ = std::move(f); }

  void CloseDisplay() override {
    if (on_leave_) on_leave_();
    inner_.CloseDisplay();
  }
  double TimeOfDay() const override;
  void SleepUntil(double t) override;
  void IdleUntil(double t) override;
  std::optional<Keystroke> PollKeystroke() override;

 private:
  // Ends the replay where the recording ends: the window closed there, or
  // the recording stops (a killed run) and nothing more is known.
  void CheckEnd();
  [[noreturn]] void Leave(bool stopped_by_player);
  void DropTypedKeys();

  std::vector<RecordedEvent> keys_, clocks_;
  std::size_t next_key_ = 0;
  mutable std::size_t next_clock_ = 0;
  mutable std::string divergence_;
  std::optional<long long> close_at_;
  std::optional<int> recorded_status_;
  long long last_poll_ = 0;  // the last poll the recording knows of
  long long polls_ = 0;
  std::function<void(long long, Keystroke)> on_key_;
  std::function<void()> on_leave_;
};

}  // namespace keltar

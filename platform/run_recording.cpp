/*
 * Turns a run of the program into lines of text and plays it back through the same Platform
 * interface. RecordingPlatform passes calls on to the inner platform and notes time-of-day
 * readings, keystrokes and the ending, each with the current poll count. ParseRecording reads
 * those lines back, and ReplayPlatform hands the recorded readings and keys to the program. The
 * poll count, not the time, ties the two together, so both classes must raise polls_ once for each
 * PollKeystroke that completes.
 */
#include "platform/run_recording.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstring>
#include <sstream>

#include "platform/keystroke.h"
#include "platform/program_exit.h"

namespace keltar {

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

template <class T>
bool Number(const std::string& s, T& v) {
  // The whole field has to be used up: "12x" stops at the x, so r.ptr is not end and the field is
  // refused.
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end;
}

// Seconds written so that reading them back gives the same double.
std::string Exact(double v) {
  // 17 significant digits tell any two doubles apart; 0.1 is written as 0.10000000000000001.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

std::optional<std::string> Recording::Header(const std::string& name) const {
  for (const auto& [n, v] : header) {
    if (n == name) return v;
  }
  return std::nullopt;
}

// Expects the format line, header lines, "begin", then events. A missing "end" or "close" is
// accepted, since a run may have been cut short. On failure the reason goes to *error, which must
// not be null.
std::optional<Recording> ParseRecording(const std::string& text, std::string* error) {
  Recording r;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  const auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  if (!std::getline(in, line) ||
      (++number, Fields(line)) !=
          std::vector<std::string>{kRecordingFormat, std::to_string(kRecordingFormatVersion)}) {
    *error = "not a keltar recording of format " + std::to_string(kRecordingFormatVersion);
    return std::nullopt;
  }
  bool begun = false;
  long long last_poll = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++number;
    // A last line without its newline was cut off while it was written.
    if (in.eof() && !text.empty() && text.back() != '\n') break;
    const auto f = Fields(line);
    if (f.empty()) return fail("empty line");
    if (!begun) {
      if (f[0] == "begin" && f.size() == 1) {
        begun = true;
        continue;
      }
      // The value is everything after the first blank, so it may hold blanks itself; a name alone
      // gets an empty value.
      const auto value = line.find(' ');
      r.header.emplace_back(f[0], value == std::string::npos ? "" : line.substr(value + 1));
      continue;
    }
    if (ended) return fail("a line after the end");
    RecordedEvent e;
    // Poll numbers may repeat but not fall, starting from 0. The replay relies on this order, as
    // it walks through the keys with one index that moves forward.
    bool ok = f.size() >= 2 && Number(f[1], e.poll) && e.poll >= last_poll;
    if (ok && f[0] == "clock" && f.size() == 3) {
      e.kind = RecordedEvent::Kind::kClock;
      char* end = nullptr;
      // strtod sets errno on a value out of range but does not clear it on success, so an older
      // error would otherwise count against this number.
      errno = 0;
      e.seconds = std::strtod(f[2].c_str(), &end);
      ok = errno == 0 && end == f[2].c_str() + f[2].size();
    } else if (ok && f[0] == "key" && f.size() == 4) {
      e.kind = RecordedEvent::Kind::kKey;
      ok = Number(f[2], e.key.code) && Number(f[3], e.key.count) &&
           (e.key.count == 1 || e.key.count == 2) && e.key.code >= 0 && e.key.code <= 255;
    } else if (ok && f[0] == "close" && f.size() == 2) {
      e.kind = RecordedEvent::Kind::kClose;
      ended = true;
    } else if (ok && f[0] == "end" && f.size() == 3) {
      e.kind = RecordedEvent::Kind::kEnd;
      ok = Number(f[2], e.status);
      ended = true;
    } else {
      ok = false;
    }
    if (!ok) return fail("not a recorded event: " + line);
    last_poll = e.poll;
    r.events.push_back(e);
  }
  if (!begun) {
    *error = "the header has no end (no line \"begin\")";
    return std::nullopt;
  }
  return r;
}

// --- recording ---

RecordingPlatform::RecordingPlatform(Platform& inner, std::function<std::FILE*()> open,
                                     std::string name,
                                     const std::vector<std::pair<std::string, std::string>>& header)
    : ForwardingPlatform(inner), open_(std::move(open)), name_(std::move(name)) {
  Line(std::string(kRecordingFormat) + " " + std::to_string(kRecordingFormatVersion));
  for (const auto& [n, value] : header) Line(n + " " + value);
  Line("begin");
}

// Writes to a stream that is already open and stays the caller's: owned_ is false, so Close leaves
// it alone.
RecordingPlatform::RecordingPlatform(Platform& inner, std::FILE* out,
                                     const std::vector<std::pair<std::string, std::string>>& header)
    : ForwardingPlatform(inner), name_("the recording"), out_(out), owned_(false) {
  Line(std::string(kRecordingFormat) + " " + std::to_string(kRecordingFormatVersion));
  for (const auto& [n, value] : header) Line(n + " " + value);
  Line("begin");
}

RecordingPlatform::~RecordingPlatform() {
  Close();
}

// Reports the first failure and gives up recording for good, while the game goes on. Call it
// straight after the failing call, because the message takes its reason from errno.
void RecordingPlatform::Fail(const char* what) const {
  if (failed_) return;
  failed_ = true;
  std::fprintf(stderr, "keltar: %s: %s %s; playing on unrecorded\n", name_.c_str(), what,
               std::strerror(errno));
}

void RecordingPlatform::Close() {
  if (out_ == nullptr || !owned_) return;
  if (std::fclose(out_) != 0) Fail("the recording could not be closed:");
  // Ended closes the file and the destructor calls Close again; the null pointer makes that second
  // call do nothing.
  out_ = nullptr;
}

bool RecordingPlatform::OpenDisplay() {
  if (!inner_.OpenDisplay()) return false;
  // The file is made once a display has opened, so a start that fails before then leaves none
  // behind. Lines written earlier, the header among them, wait in pending_ and go out first.
  if (out_ == nullptr && !failed_ && open_) {
    out_ = open_();
    if (out_ == nullptr) {
      Fail("the recording cannot be made:");
    } else {
      const std::string before = std::move(pending_);
      pending_.clear();
      if (std::fputs(before.c_str(), out_) < 0 || std::fflush(out_) != 0) {
        Fail("the recording cannot be written on:");
      }
    }
  }
  return true;
}

void RecordingPlatform::Line(const std::string& text) const {
  if (failed_) return;
  if (out_ == nullptr) {
    pending_ += text + "\n";
    return;
  }
  // Flushing after each line means that a crash costs at most the line being written, and
  // ParseRecording drops a last line that lacks its newline.
  if (std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) < 0 || std::fflush(out_) != 0) {
    Fail("the recording cannot be written on:");
  }
}

void RecordingPlatform::Ended(int status) {
  // A "close" line already ends the recording, and ParseRecording refuses any line after it.
  if (!closed_) Line("end " + std::to_string(polls_) + " " + std::to_string(status));
  Close();
}

// A closed window ends the program from inside any wait or poll.
template <class F>
void RecordingPlatform::NotingClose(F&& f) {
  try {
    f();
  } catch (const ProgramExit&) {
    // The poll that threw has not raised polls_ yet, so the line carries that poll's own number,
    // and the replay can end before completing it.
    if (!closed_) Line("close " + std::to_string(polls_));
    closed_ = true;
    throw;
  }
}

double RecordingPlatform::TimeOfDay() const {
  const double t = inner_.TimeOfDay();
  Line("clock " + std::to_string(polls_) + " " + Exact(t));
  return t;
}

void RecordingPlatform::SleepUntil(double t) {
  NotingClose([&] { inner_.SleepUntil(t); });
}

void RecordingPlatform::IdleUntil(double t) {
  NotingClose([&] { inner_.IdleUntil(t); });
}

std::optional<Keystroke> RecordingPlatform::PollKeystroke() {
  std::optional<Keystroke> k;
  NotingClose([&] { k = inner_.PollKeystroke(); });
  if (k) {
    Line("key " + std::to_string(polls_) + " " + std::to_string(k->code) + " " +
         std::to_string(k->count));
    if (on_key_) on_key_(polls_, *k);
  }
  // Raised whether or not a key came, and after the key line is written: "key 5 72 2" means that
  // the poll numbered 5 returned the extended key 72.
  ++polls_;
  return k;
}

// --- replay ---

ReplayPlatform::ReplayPlatform(Platform& inner, const Recording& recording)
    : ForwardingPlatform(inner) {
  for (const auto& e : recording.events) {
    switch (e.kind) {
      case RecordedEvent::Kind::kClock:
        clocks_.push_back(e);
        break;
      case RecordedEvent::Kind::kKey:
        keys_.push_back(e);
        break;
      case RecordedEvent::Kind::kClose:
        close_at_ = e.poll;
        break;
      case RecordedEvent::Kind::kEnd:
        recorded_status_ = e.status;
        break;
    }
    // Every kind of event moves this on, so a recording without an ending still has a point where
    // the replay stops.
    last_poll_ = e.poll;
  }
}

double ReplayPlatform::TimeOfDay() const {
  if (next_clock_ < clocks_.size()) {
    const RecordedEvent& e = clocks_[next_clock_++];
    // A reading at another poll than recorded shows that the program took a different path. The
    // first such difference is kept, as later ones may just follow from it, and the recorded value
    // is still returned.
    if (e.poll != polls_ && divergence_.empty()) {
      divergence_ = "the time of day was read at poll " + std::to_string(polls_) +
                    ", recorded at poll " + std::to_string(e.poll);
    }
    return e.seconds;
  }
  if (divergence_.empty()) {
    divergence_ =
        "the time of day was read at poll " + std::to_string(polls_) + " more often than recorded";
  }
  // Past the last recorded reading, that reading is repeated; the inner clock is asked only when
  // none was recorded.
  return clocks_.empty() ? inner_.TimeOfDay() : clocks_.back().seconds;
}

void ReplayPlatform::Leave(bool stopped_by_player) {
  if (on_leave_) on_leave_();
  throw ReplayEnd{.stopped_by_player = stopped_by_player};
}

// Runs before each wait and poll, the places where a closed window could end the recorded run.
void ReplayPlatform::CheckEnd() {
  if (close_at_ && polls_ >= *close_at_) {
    // The window was closed here: the program ends as it did then.
    close_at_.reset();
    if (on_leave_) on_leave_();
    throw ProgramExit{0};
  }
  // If the last event is a key at poll 7, that poll still returns it and raises polls_ to 8; the
  // next wait or poll then leaves. Going on past a recorded "end" counts as a divergence as well.
  if (polls_ > last_poll_) {
    if (recorded_status_ && divergence_.empty()) {
      divergence_ = "the program went on after poll " + std::to_string(last_poll_) +
                    ", where it ended when recorded";
    }
    Leave(false);
  }
}

// Empties the inner platform's pending keys so that none reaches the program; Esc leaves the
// replay as stopped by the player.
void ReplayPlatform::DropTypedKeys() {
  while (auto k = inner_.PollKeystroke()) {
    if (*k == Keystroke::Ordinary(key::kEsc)) Leave(true);
  }
}

void ReplayPlatform::SleepUntil(double t) {
  CheckEnd();
  inner_.SleepUntil(t);
}

void ReplayPlatform::IdleUntil(double t) {
  CheckEnd();
  // The recording decides when keys come: a key typed now does not end the
  // wait, but Esc ends the replay.
  DropTypedKeys();
  inner_.SleepUntil(t);
}

std::optional<Keystroke> ReplayPlatform::PollKeystroke() {
  CheckEnd();
  DropTypedKeys();
  // The number is taken before polls_ goes up, to match the one the recorder wrote on its key
  // line.
  const long long poll = polls_++;
  if (next_key_ < keys_.size() && keys_[next_key_].poll == poll) {
    const Keystroke k = keys_[next_key_++].key;
    if (on_key_) on_key_(poll, k);
    return k;
  }
  return std::nullopt;
}

}  // namespace keltar

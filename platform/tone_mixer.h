#pragma once
// The speaker's one voice as samples: square-wave tones with ramps, for any
// audio output that takes blocks of samples.
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace keltar {

// Seconds on the monotonic clock (CLOCK_MONOTONIC) that the back end paces
// by and the audio thread schedules by.
inline double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Turns tones asked for at given times into samples. Each tone starts the
// same fixed lead after the time it was asked for, so tones and the gaps
// between them keep their lengths even when several fall into one block of
// the device; a tone never overlaps the one before it. Not thread-safe: the
// owner serialises Schedule and Render.
class ToneMixer {
 public:
  static constexpr float kVolume = 0.2f;
  static constexpr int kRampSamples = 16;  // fade in and out, so short clicks do not pop
  static constexpr int kQueue = 64;        // tones waiting to be played; more are dropped

  // rate in samples per second; lead in samples between the request and the
  // sound (for a device that asks for blocks, one block keeps the start
  // inside the next block; for one that is written to as tones are asked
  // for, none).
  ToneMixer(int rate, int lead);

  // A tone of hz for the given seconds, asked for at `now`. A frequency that
  // cannot be played (0 or less, or above half the rate) is silence of that length.
  void Schedule(double now, double hz, double seconds);
  // Writes the next n samples; `now` is the time at which they are asked for.
  void Render(double now, float* out, int n);

  int rate() const { return rate_; }
  bool Idle() const { return !active_ && count_ == 0; }
  // Samples from here to the end of the latest tone scheduled.
  std::int64_t Pending() const { return std::max<std::int64_t>(0, last_end_ - position_); }

 private:
  struct Tone {
    std::int64_t start = 0;   // sample position
    std::int64_t length = 0;  // samples
    double cycles_per_sample = 0;
  };

  int rate_;
  int lead_;
  std::int64_t position_ = 0;  // samples rendered so far
  double anchor_time_ = 0;     // when sample anchor_position_ was asked for
  std::int64_t anchor_position_ = 0;
  bool anchored_ = false;
  std::int64_t last_end_ = 0;  // end of the latest scheduled tone

  std::array<Tone, kQueue> queue_{};
  int head_ = 0, count_ = 0;
  bool active_ = false;
  Tone current_{};
  std::int64_t offset_ = 0;  // samples of the current tone played
  double phase_ = 0;         // in cycles, 0..1
};

}  // namespace keltar

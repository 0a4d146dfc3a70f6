#pragma once
// The speaker: square-wave tones on one voice through an SDL audio device.
#include <SDL.h>
#include <time.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>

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
  // sound (one device block keeps the start inside the next block).
  ToneMixer(int rate, int lead);

  // A tone of hz for the given seconds, asked for at `now`. A frequency that
  // cannot be played (0 or less, or above half the rate) is silence of that length.
  void Schedule(double now, double hz, double seconds);
  // Writes the next n samples; `now` is the time at which they are asked for.
  void Render(double now, float* out, int n);

  int rate() const { return rate_; }
  bool Idle() const { return !active_ && count_ == 0; }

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

// The default audio device, mono, with a small buffer. When there is no
// device the speaker stays silent; the caller keeps the timing either way.
class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker() { Close(); }
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the device once; later calls return whether that worked.
  bool Open();
  void Close();
  bool Available() const { return device_ != 0; }

  // Starts a tone now (opening the device first if it is not open).
  void Play(double hz, double seconds);
  // Stops the sound where it is, and goes on with it.
  void Pause(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  }
  // The device's thread wakes a few hundred times a second even when it only
  // plays silence (SDL keeps feeding a paused device too); once the last
  // tone has ended and a short silence followed, the device is closed, and
  // the next tone opens it again. Closing waits for the device's thread,
  // up to a block of the device, so it happens on a thread of its own.
  void CloseIfIdle(double now);
  static constexpr double kIdleSeconds = 0.25;

 private:
  static void Callback(void* self, Uint8* stream, int len);

  void CloseDevice();
  // Waits until a device being closed is closed.
  void FinishClosing();

  bool tried_ = false;
  bool failed_ = false;     // no device could be opened: the game runs silent
  double sound_until_ = 0;  // the end of the last tone asked for
  std::thread closing_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneMixer> mixer_;
};

}  // namespace keltar

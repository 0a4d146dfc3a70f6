#pragma once
// The speaker written to as tones are asked for: each tone's samples go into
// an ALSA device's buffer at once, the stream runs dry after the tone and
// stops, and nothing in the program wakes between tones. Only a tone longer
// than the buffer keeps a thread of its own busy, which writes the rest of
// it as room comes free and otherwise sleeps.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tone_mixer.h"

// ALSA's handle of a stream (alsa/asoundlib.h, included where it is used).
typedef struct _snd_pcm snd_pcm_t;

namespace keltar {

// Keeps ALSA's messages off the terminal (it prints a screenful when there
// is no sound card, although the game simply goes on without sound). Applies
// to every user of the library in the process, SDL's audio drivers included.
void QuietAlsa();

class AlsaSpeaker {
 public:
  // Samples per second asked for; the device may take another rate.
  static constexpr unsigned kRate = 44100;
  // A period is what the device moves by at a time, the buffer what it holds
  // ahead. A tone is played as soon as it is written into the empty buffer,
  // so the buffer adds no delay to its start on a sound card; a sound server
  // reached through ALSA sets its own latency from the buffer, which stays
  // short for that: 1024 samples (23 ms), in periods of 256 (5.8 ms).
  static constexpr unsigned long kPeriod = 256, kBuffer = 1024;
  // After this long without sound the device is closed (a sound server's
  // client keeps a thread that wakes while the stream is open).
  static constexpr double kIdleSeconds = 1.0;

  // device is an ALSA name: "default", or for instance a file plugin.
  explicit AlsaSpeaker(std::string device = "default") : device_(std::move(device)) {}
  ~AlsaSpeaker() { Close(); }
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Opens the device if it is not open; false when it cannot be opened.
  bool Open();
  void Close();
  bool Available() const;

  // Starts a tone now, after what is still queued of the previous one.
  // Never blocks; when the device fails the tone is silent.
  void Play(double hz, double seconds);
  // Holds the sound where it is (or drops it where the device cannot hold).
  void Pause(bool paused);
  // Closes the device once it has been silent for kIdleSeconds.
  void CloseIfIdle(double now);

  unsigned rate() const { return rate_; }
  // Samples the device can hold ahead (what it granted of kBuffer).
  unsigned long buffer() const { return buffer_; }

 private:
  bool OpenLocked();
  void CloseLocked();
  // Samples written and not yet played; 0 once the stream has run dry.
  long QueuedLocked();
  // Writes what fits of pending_; drops it when the device fails.
  void WriteLocked();
  // After an error of a write: whether the device can go on.
  bool RecoverLocked(long error);
  void Feed();

  std::string device_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  snd_pcm_t* pcm_ = nullptr;
  unsigned rate_ = kRate;
  unsigned long buffer_ = 0, period_ = 0;
  bool can_pause_ = false;
  bool paused_ = false;
  double retry_at_ = 0;      // a device that failed is tried again from then on
  double sound_until_ = 0;   // the end of the last tone asked for
  double played_until_ = 0;  // when the last sample written plays out, by the clock
  ToneMixer mixer_{int(kRate), 0};
  std::vector<float> pending_;  // samples rendered and not yet written
  std::size_t written_ = 0;     // of pending_
  std::thread feeder_;
  bool stop_ = false;
};

}  // namespace keltar

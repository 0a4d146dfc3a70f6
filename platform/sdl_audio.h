#pragma once
// The speaker: square-wave tones on one voice through an SDL audio device.
#include <SDL.h>

#include <memory>
#include <thread>

#include "platform/tone_mixer.h"

namespace keltar {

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

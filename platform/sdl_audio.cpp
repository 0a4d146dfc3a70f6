/*
 * Opens an SDL audio device on demand, feeds it from a tone mixer and closes it again after a
 * silence. Playing puts tones into the mixer under the device lock, while SDL's audio thread pulls
 * samples out through the callback. The mixer has to outlive that thread's use of it, so a closing
 * still under way is joined before the mixer is replaced or freed.
 */
#include "platform/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace keltar {

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  FinishClosing();
  if (!tried_) {
    tried_ = true;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!subsystem_) {
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 256;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    failed_ = true;
    return false;
  }
  // The flags let SDL change the rate and the block size, so the mixer is built from what was
  // obtained, not from what was asked for. It must exist before the unpausing below, which starts
  // the callbacks.
  mixer_ = std::make_unique<ToneMixer>(have.freq, have.samples);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::CloseDevice() {
  if (device_ == 0) return;
  FinishClosing();
  // The callback reads the mixer until the device's thread has ended; it is
  // replaced only once the closing is finished.
  closing_ = std::thread([device = device_] { SDL_CloseAudioDevice(device); });
  device_ = 0;
}

void SdlSpeaker::FinishClosing() {
  if (closing_.joinable()) closing_.join();
}

void SdlSpeaker::Close() {
  CloseDevice();
  FinishClosing();
  mixer_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  tried_ = false;
}

void SdlSpeaker::Play(double hz, double seconds) {
  if (!Open()) return;
  SDL_LockAudioDevice(device_);
  const double now = MonotonicSeconds();
  mixer_->Schedule(now, hz, seconds);
  SDL_UnlockAudioDevice(device_);
  // Lengths add up while sound is pending: with the end at 10.0, half a second asked for at 9.8
  // moves it to 10.5; asked for at 12.0, to 12.5.
  sound_until_ = std::max(sound_until_, now) + std::max(seconds, 0.0);
}

void SdlSpeaker::CloseIfIdle(double now) {
  if (device_ == 0 || now - sound_until_ < kIdleSeconds) return;
  SDL_LockAudioDevice(device_);
  const bool idle = mixer_->Idle();
  SDL_UnlockAudioDevice(device_);
  if (idle) CloseDevice();
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int len) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  // len counts bytes: 1024 bytes are 256 mono samples.
  speaker->mixer_->Render(MonotonicSeconds(), reinterpret_cast<float*>(stream),
                          len / int(sizeof(float)));
}

}  // namespace keltar

#include "platform/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace keltar {

ToneMixer::ToneMixer(int rate, int lead) : rate_(rate), lead_(lead) {}

void ToneMixer::Schedule(double now, double hz, double seconds) {
  if (!(seconds > 0) || count_ == kQueue) return;
  Tone t;
  // Where `now` falls in the sample stream, from the time the last block was
  // asked for; before the first block the tone simply opens the stream.
  std::int64_t start = position_;
  if (anchored_) {
    start = anchor_position_ + std::llround(std::max(0.0, now - anchor_time_) * rate_);
  }
  t.start = std::max({start + lead_, position_, last_end_});
  t.length = std::max<std::int64_t>(1, std::llround(seconds * rate_));
  t.cycles_per_sample = (hz > 0 && hz < rate_ / 2.0) ? hz / rate_ : 0;
  last_end_ = t.start + t.length;
  queue_[(head_ + count_) % kQueue] = t;
  ++count_;
}

void ToneMixer::Render(double now, float* out, int n) {
  anchor_time_ = now;
  anchor_position_ = position_;
  anchored_ = true;
  for (int i = 0; i < n; ++i, ++position_) {
    if (!active_ && count_ > 0 && queue_[head_].start <= position_) {
      current_ = queue_[head_];
      head_ = (head_ + 1) % kQueue;
      --count_;
      active_ = true;
      offset_ = 0;
      phase_ = 0;
    }
    float v = 0;
    if (active_) {
      if (current_.cycles_per_sample > 0) {
        // Fade over the first and last samples of the tone.
        const std::int64_t edge = std::min(offset_ + 1, current_.length - offset_);
        const float gain = edge >= kRampSamples ? 1.0f : float(edge) / kRampSamples;
        v = (phase_ < 0.5 ? kVolume : -kVolume) * gain;
        phase_ += current_.cycles_per_sample;
        if (phase_ >= 1) phase_ -= 1;
      }
      if (++offset_ == current_.length) active_ = false;
    }
    out[i] = v;
  }
}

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
  speaker->mixer_->Render(MonotonicSeconds(), reinterpret_cast<float*>(stream),
                          len / int(sizeof(float)));
}

}  // namespace keltar

#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace keltar {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// How long a device that failed is left alone before a tone tries it again:
// opening one that has gone costs little, but not at every click.
constexpr double kRetrySeconds = 2.0;

}  // namespace

void QuietAlsa() {
  snd_lib_error_set_handler(&IgnoreAlsaError);
}

bool AlsaSpeaker::Open() {
  std::lock_guard lock(mutex_);
  return pcm_ != nullptr || (MonotonicSeconds() >= retry_at_ && OpenLocked());
}

bool AlsaSpeaker::OpenLocked() {
  QuietAlsa();
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    retry_at_ = MonotonicSeconds() + kRetrySeconds;
    return false;
  }
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  unsigned rate = kRate;
  snd_pcm_uframes_t buffer = kBuffer, period = kPeriod;
  bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0 &&
            snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
            snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT) >= 0 &&
            snd_pcm_hw_params_set_channels(pcm, hw, 1) >= 0 &&
            snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) >= 0 &&
            snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) >= 0 &&
            snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) >= 0 &&
            snd_pcm_hw_params(pcm, hw) >= 0 && snd_pcm_get_params(pcm, &buffer, &period) >= 0;
  if (ok) {
    can_pause_ = snd_pcm_hw_params_can_pause(hw) == 1;
    // The stream starts with the first sample written and stops where it
    // runs dry; what the device plays past the end of the written samples
    // until it notices is silence, never an old tone still in its buffer.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_uframes_t boundary = 0;
    ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
         snd_pcm_sw_params_get_boundary(sw, &boundary) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
         snd_pcm_sw_params_set_stop_threshold(pcm, sw, buffer) >= 0 &&
         snd_pcm_sw_params_set_avail_min(pcm, sw, period) >= 0 &&
         snd_pcm_sw_params_set_silence_threshold(pcm, sw, 0) >= 0 &&
         snd_pcm_sw_params_set_silence_size(pcm, sw, boundary) >= 0 &&
         snd_pcm_sw_params(pcm, sw) >= 0;
  }
  if (!ok) {
    snd_pcm_close(pcm);
    retry_at_ = MonotonicSeconds() + kRetrySeconds;
    return false;
  }
  pcm_ = pcm;
  rate_ = rate;
  buffer_ = buffer;
  period_ = period;
  mixer_ = ToneMixer(int(rate_), 0);
  pending_.clear();
  written_ = 0;
  return true;
}

void AlsaSpeaker::CloseLocked() {
  if (pcm_ == nullptr) return;
  snd_pcm_drop(pcm_);
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
  pending_.clear();
  written_ = 0;
}

void AlsaSpeaker::Close() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (feeder_.joinable()) feeder_.join();
  std::lock_guard lock(mutex_);
  stop_ = false;
  CloseLocked();
  retry_at_ = 0;
}

bool AlsaSpeaker::Available() const {
  std::lock_guard lock(mutex_);
  return pcm_ != nullptr;
}

long AlsaSpeaker::QueuedLocked() {
  const snd_pcm_state_t state = snd_pcm_state(pcm_);
  if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_PAUSED) return 0;
  const snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
  if (avail < 0) return 0;  // run dry (or failed): nothing is queued any more
  return std::max(0L, long(buffer_) - long(avail));
}

void AlsaSpeaker::Play(double hz, double seconds) {
  std::lock_guard lock(mutex_);
  const double now = MonotonicSeconds();
  if (pcm_ == nullptr && (now < retry_at_ || !OpenLocked())) return;
  if (written_ == pending_.size() && now >= played_until_) {
    // The last tone has played out by the clock: this one starts afresh and
    // sounds as soon as it is written. (The device's own count cannot tell:
    // a sound server's plugin never reports its buffer quite empty.) What
    // the device may still hold of the last one is its end, which this one
    // follows; a stream that has run dry starts anew.
    pending_.clear();
    written_ = 0;
    mixer_ = ToneMixer(int(rate_), 0);
    snd_pcm_avail(pcm_);  // brings the stream's state up to date
    const snd_pcm_state_t state = snd_pcm_state(pcm_);
    if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_PREPARED) {
      // A stream that ran dry is prepared as it is (a sound server's plugin
      // would otherwise ask the server twice more, at every click).
      if (state != SND_PCM_STATE_XRUN && state != SND_PCM_STATE_SETUP) snd_pcm_drop(pcm_);
      snd_pcm_prepare(pcm_);
    }
    played_until_ = now;
  }
  // Otherwise the tone follows what is still queued, at the distance from
  // the previous one at which it was asked for.
  mixer_.Schedule(now, hz, seconds);
  const std::size_t from = pending_.size();
  pending_.resize(from + std::size_t(mixer_.Pending()));
  mixer_.Render(now, pending_.data() + from, int(pending_.size() - from));
  played_until_ += double(pending_.size() - from) / rate_;
  sound_until_ = std::max(sound_until_, now) + std::max(seconds, 0.0);
  WriteLocked();
  if (written_ < pending_.size()) {
    if (!feeder_.joinable()) feeder_ = std::thread(&AlsaSpeaker::Feed, this);
    wake_.notify_all();
  }
}

void AlsaSpeaker::WriteLocked() {
  int recoveries = 0;
  while (pcm_ != nullptr && written_ < pending_.size()) {
    const snd_pcm_sframes_t n =
        snd_pcm_writei(pcm_, pending_.data() + written_, pending_.size() - written_);
    if (n > 0) {
      written_ += std::size_t(n);
    } else if (n == 0 || n == -EAGAIN) {
      return;  // the buffer is full
    } else if (++recoveries > 2 || !RecoverLocked(n)) {
      pending_.clear();
      written_ = 0;
      return;
    }
  }
  if (written_ == pending_.size()) {
    pending_.clear();
    written_ = 0;
  }
}

bool AlsaSpeaker::RecoverLocked(long error) {
  switch (error) {
    case -EINTR:
      return true;
    case -EPIPE:  // the stream ran dry before the rest of a tone came
      return snd_pcm_prepare(pcm_) >= 0;
    case -ESTRPIPE:  // the machine was suspended
      return snd_pcm_resume(pcm_) >= 0 || snd_pcm_prepare(pcm_) >= 0;
    default:
      break;
  }
  // The device has gone (unplugged, the sound server ended): silence, and
  // a later tone tries to open it again.
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
  retry_at_ = MonotonicSeconds() + kRetrySeconds;
  return false;
}

void AlsaSpeaker::Feed() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (pcm_ == nullptr || paused_ || written_ == pending_.size()) {
      wake_.wait(lock);
      continue;
    }
    WriteLocked();
    if (pcm_ == nullptr || written_ == pending_.size()) continue;
    // The buffer is full: sleep until all but a period of it has played.
    const long ahead = QueuedLocked() - long(period_);
    wake_.wait_for(lock, std::chrono::duration<double>(std::max(0.001, double(ahead) / rate_)));
  }
}

void AlsaSpeaker::Pause(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    if (pcm_ != nullptr) {
      const snd_pcm_state_t state = snd_pcm_state(pcm_);
      if (paused && state == SND_PCM_STATE_RUNNING) {
        if (!can_pause_ || snd_pcm_pause(pcm_, 1) < 0) {
          // A device that cannot hold drops the rest of the tone.
          snd_pcm_drop(pcm_);
          pending_.clear();
          written_ = 0;
        }
      } else if (!paused && state == SND_PCM_STATE_PAUSED) {
        snd_pcm_pause(pcm_, 0);
      }
    }
  }
  wake_.notify_all();
}

void AlsaSpeaker::CloseIfIdle(double now) {
  std::lock_guard lock(mutex_);
  if (pcm_ == nullptr || written_ < pending_.size() || now - sound_until_ < kIdleSeconds) return;
  CloseLocked();
}

}  // namespace keltar

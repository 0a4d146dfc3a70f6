#include "platform/tone_mixer.h"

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

}  // namespace keltar

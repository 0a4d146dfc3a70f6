#include "platform/headless_platform.h"

#include <algorithm>
#include <cmath>

namespace keltar {

void HeadlessPlatform::PressAt(double at, Keystroke k) {
  auto it = std::upper_bound(script_.begin(), script_.end(), at,
                             [](double t, const Scripted& s) { return t < s.at; });
  script_.insert(it, Scripted{at, k});
}

HeadlessPlatform& HeadlessPlatform::Key(Keystroke k, double gap) {
  PressAt(std::max(script_time_, now_), k);
  script_time_ = std::max(script_time_, now_) + gap;
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Type(const std::string& cp437, double gap) {
  for (char c : cp437) Char(c, gap);
  return *this;
}

void HeadlessPlatform::At(double t, std::function<void()> hook) {
  hooks_.push_back({t, std::move(hook)});
  std::stable_sort(hooks_.begin(), hooks_.end(),
                   [](const Hook& a, const Hook& b) { return a.at < b.at; });
}

bool HeadlessPlatform::OpenDisplay() {
  display_open_ = display_available_;
  return display_open_;
}

bool HeadlessPlatform::Present(const FrameView& frame) {
  if (PresentWaitSeconds() > 0) return false;
  presents_.push_back(Now());
  if (watch_) watch_(frame);
  return true;
}

double HeadlessPlatform::PresentWaitSeconds() const {
  if (refresh_interval_ <= 0 || presents_.empty()) return 0;
  return std::max(0.0, presents_.back() + refresh_interval_ - Now());
}

void HeadlessPlatform::StartTone(double hz, double seconds) {
  double at = Now();
  if (queues_tones_ && !tones_.empty()) at = std::max(at, tones_.back().at + tones_.back().seconds);
  tones_.push_back({at, hz, seconds});
}

double HeadlessPlatform::TimeOfDay() const {
  return std::fmod(time_of_day0_ + Now(), 86400.0);
}

void HeadlessPlatform::HoldAt(double at, double seconds) {
  auto it = std::upper_bound(away_.begin(), away_.end(), at,
                             [](double t, const Away& a) { return t < a.from; });
  away_.insert(it, Away{at, at + seconds});
}

void HeadlessPlatform::Deliver() {
  while (!script_.empty() && script_.front().at <= now_) {
    // Typed while the window is away, a key goes elsewhere; a full buffer
    // drops it, as a keyboard does.
    if (!clock_.holding()) buffer_.Push(script_.front().key);
    script_.pop_front();
  }
}

void HeadlessPlatform::Advance(double t) {
  for (;;) {
    // The next thing on the way to t: a hook, the start or the end of a
    // hold. A hold, once begun, is gone through to its end, as a window's
    // back end waits in it.
    double next = clock_.holding() ? away_.front().to : t;
    if (!hooks_.empty()) next = std::min(next, hooks_.front().at);
    if (!away_.empty() && !clock_.holding()) next = std::min(next, away_.front().from);
    now_ = std::max(now_, next);
    Deliver();
    if (!away_.empty() && clock_.holding() && away_.front().to <= now_) {
      clock_.Release(now_);
      away_.pop_front();
      continue;
    }
    if (!away_.empty() && !clock_.holding() && away_.front().from <= now_) {
      if (hold_when_away_) {
        clock_.Hold(now_);
      } else {
        away_.pop_front();
      }
      continue;
    }
    // Hooks run in time order, each with the clock at its own time.
    if (!hooks_.empty() && hooks_.front().at <= now_) {
      Hook h = std::move(hooks_.front());
      hooks_.erase(hooks_.begin());
      h.run();
      continue;
    }
    if (now_ >= t && !clock_.holding()) {
      if (now_ > time_limit_) throw HeadlessTimeLimit{now_};
      return;
    }
  }
}

void HeadlessPlatform::AdvanceGame(double t) {
  // Each hold on the way puts the wall clock's target further off. (The
  // clocks are compared on the wall clock's side: t + held - held may come
  // out a little below t.)
  do {
    Advance(clock_.RealTime(t));
  } while (now_ < clock_.RealTime(t));
}

void HeadlessPlatform::SleepUntil(double t) {
  AdvanceGame(t);
}

void HeadlessPlatform::IdleUntil(double t) {
  // Step from event to event: a hook may script a key that ends the wait.
  Advance(now_);
  while (buffer_.Size() == 0 && now_ < clock_.RealTime(t)) {
    double next = clock_.RealTime(t);
    if (!script_.empty()) next = std::min(next, script_.front().at);
    if (!hooks_.empty()) next = std::min(next, hooks_.front().at);
    if (!away_.empty()) next = std::min(next, away_.front().from);
    Advance(std::max(next, now_));
  }
}

std::optional<Keystroke> HeadlessPlatform::PollKeystroke() {
  Advance(now_);
  return buffer_.Pop();
}

}  // namespace keltar

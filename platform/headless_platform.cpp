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
  presents_.push_back(now_);
  if (watch_) watch_(frame);
  return true;
}

double HeadlessPlatform::PresentWaitSeconds() const {
  if (refresh_interval_ <= 0 || presents_.empty()) return 0;
  return std::max(0.0, presents_.back() + refresh_interval_ - now_);
}

double HeadlessPlatform::TimeOfDay() const {
  return std::fmod(time_of_day0_ + now_, 86400.0);
}

void HeadlessPlatform::Deliver() {
  while (!script_.empty() && script_.front().at <= now_) {
    buffer_.Push(script_.front().key);  // a full buffer drops the key, as a keyboard does
    script_.pop_front();
  }
}

void HeadlessPlatform::Advance(double t) {
  // Hooks run in time order, each with the clock at its own time.
  while (!hooks_.empty() && hooks_.front().at <= t) {
    Hook h = std::move(hooks_.front());
    hooks_.erase(hooks_.begin());
    now_ = std::max(now_, h.at);
    Deliver();
    h.run();
  }
  now_ = std::max(now_, t);
  if (now_ > time_limit_) throw HeadlessTimeLimit{now_};
  Deliver();
}

void HeadlessPlatform::SleepUntil(double t) {
  Advance(t);
}

void HeadlessPlatform::IdleUntil(double t) {
  // Step from event to event: a hook may script a key that ends the wait.
  Advance(now_);
  while (buffer_.Size() == 0 && now_ < t) {
    double next = t;
    if (!script_.empty()) next = std::min(next, script_.front().at);
    if (!hooks_.empty()) next = std::min(next, hooks_.front().at);
    Advance(std::max(next, now_));
  }
}

std::optional<Keystroke> HeadlessPlatform::PollKeystroke() {
  Advance(now_);
  return buffer_.Pop();
}

}  // namespace keltar

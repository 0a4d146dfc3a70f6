#pragma once
// The game's clock, which stands still while the game holds (its window has
// lost the focus or is minimised): the back end's clock less the time held.
// Every wait and every reading of the time goes through it, so that when the
// window comes back the game goes on exactly where it was, as if no time had
// passed.
namespace keltar {

class HeldClock {
 public:
  // The game's time when the back end's clock shows `real`.
  double GameTime(double real) const { return (holding_ ? since_ : real) - held_; }
  // When the back end's clock will show the game's time `game` (as long as
  // the game does not hold meanwhile).
  double RealTime(double game) const { return game + held_; }

  void Hold(double real) {
    if (holding_) return;
    holding_ = true;
    since_ = real;
  }
  void Release(double real) {
    if (!holding_) return;
    holding_ = false;
    if (real > since_) held_ += real - since_;
  }
  bool holding() const { return holding_; }
  double held_seconds() const { return held_; }

 private:
  bool holding_ = false;
  double since_ = 0;  // when the hold began
  double held_ = 0;   // all the time held before
};

}  // namespace keltar

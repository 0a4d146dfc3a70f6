#pragma once
// The services all three games share: highscore tables, dialog boxes,
// instruction pages, sound effects and the round chooser. The state they
// keep for the whole program run (the effect counters) lives here.
#include "machine/machine.h"
#include "services/sound_effects.h"

namespace keltar {

class Services {
 public:
  explicit Services(Machine& m) : m_(m) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // action 1 opens a dialog box of the kind, action 2 closes the open one.
  void ShowDialog(int kind, int action);
  // The highscore screen; see highscores.h for the arguments.
  void ShowHighscores(int fromMenu, int round, int game, int playMode, int enterNew, int& again);
  // The rules of game `page` (1 Ball, 2 Cobra, 3 Dia).
  void ShowInstructions(int page);
  // One step of the speaker effect `kind` (5 falling blip, 6 rising tone).
  void PlayEffect(int kind);
  // The rising tone of kind 6 starts from its lowest pitch again.
  void ResetAppearEffect();
  // The PLAY ROUND box; choice becomes 7 when the player leaves with ESC.
  void ChooseRound(int& choice);

  Machine& machine() { return m_; }
  const SoundEffects& effects() const { return effects_; }

 private:
  Machine& m_;
  SoundEffects effects_;
};

}  // namespace keltar

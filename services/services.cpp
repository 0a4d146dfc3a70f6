/*
 * Gives the games one object for the shared services: each method hands its arguments and the
 * stored machine to a free function or to the effects object, whose step counters persist between
 * calls.
 */
#include "services/services.h"

#include "services/dialog_box.h"
#include "services/highscores.h"
#include "services/instructions.h"
#include "services/round_chooser.h"

namespace keltar {

void Services::ShowDialog(int kind, int action) {
  // The qualifier matters: a plain ShowDialog would find this member first, not the free function.
  keltar::ShowDialog(m_, kind, action);
}

void Services::ShowHighscores(int fromMenu, int round, int game, int playMode, int enterNew,
                              int& again) {
  keltar::ShowHighscores(m_, fromMenu, round, game, playMode, enterNew, again);
}

void Services::ShowInstructions(int page) {
  keltar::ShowInstructions(m_, page);
}

void Services::PlayEffect(int kind) {
  effects_.Play(m_, kind);
}

void Services::ResetAppearEffect() {
  effects_.ResetRisingTone();
}

void Services::ChooseRound(int& choice) {
  keltar::ChooseRound(m_, choice);
}

}  // namespace keltar

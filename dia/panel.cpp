/*
 * Writes the panel's changing values as labels at fixed places, the two switches showing what
 * their key does next.
 */
#include "dia/panel.h"

#include <string>

#include "dia/layout.h"
#include "display/large_letters.h"
#include "platform/number_rules.h"

namespace keltar::dia {

void DrawRound(Display& d, int round) {
  DrawLabel(d, "ROUND " + NumberText(round), kRoundX, kRoundY);
}

void DrawSoundState(Display& d, bool sound_on) {
  // The blank after ON makes both words three characters long, so each covers the other.
  DrawLabel(d, sound_on ? "OFF" : "ON ", kSoundStateX, kSoundStateY);
}

void DrawPauseState(Display& d, bool paused) {
  DrawLabel(d, paused ? "OFF" : "ON ", kPauseStateX, kPauseStateY);
}

void DrawTasksLeft(Display& d, int tasks_left) {
  DrawLabel(d, NumberText(tasks_left) + " X ", kTasksLeftX, kTasksLeftY);
}

}  // namespace keltar::dia

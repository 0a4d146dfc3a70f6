#pragma once
// The tempo screen: the player chooses a tempo of 1 (slow) to 9 (quick)
// while a demo ball rolls up and down a lane at the speed shown.
#include "machine/machine.h"

namespace keltar {

class TempoScreen {
 public:
  // Opens at the start tempo (5 unless the player set another), returns on
  // ESC or Enter with TempoFactor set to Speed / the tempo shown, and the
  // screen under its box restored.
  void Run(Machine& m);

 private:
  struct DemoBall {
    int y = 240;
    bool down = true;
    int frame = 1;
    float frame_counter = 100;
  };
  void DemoStep(Machine& m, DemoBall& ball);

  float move_counter_ = 0;  // kept from one visit to the next
};

}  // namespace keltar

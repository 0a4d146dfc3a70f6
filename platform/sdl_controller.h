#pragma once
// Game controllers as keystrokes: the D-pad and the left stick act as the
// arrow keys and repeat while held, like a held key; A is Enter, B and Back
// Esc, X Space, Y a lower-case s (sound) and Start a lower-case p (pause).
// Controllers may come and go while the game runs.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/input_nodes.h"
#include "platform/key_buffer.h"

namespace keltar {

// The keystroke of a button that does not steer; none for the D-pad and
// the buttons without a meaning.
std::optional<Keystroke> KeystrokeOfButton(SDL_GameControllerButton button);
// The arrow of a D-pad button; none for the others.
std::optional<Keystroke> ArrowOfButton(SDL_GameControllerButton button);

// Where the left stick points, as an arrow scan code (0 for the middle).
// Only the stronger of the two axes counts. The stick must go past
// kStickPress to point, and comes back to the middle only below
// kStickRelease: a stick resting near the edge of the dead zone does not
// flicker. `before` is what it pointed at until now.
inline constexpr int kStickPress = 16000, kStickRelease = 12000;
int ArrowOfStick(int x, int y, int before);

// The keystrokes of all controllers, from their buttons and axes. Pure:
// it is told the time and gets no events of its own.
class ControllerKeys {
 public:
  // An arrow held down repeats after this delay at this interval, as a
  // keyboard does by default.
  static constexpr double kRepeatDelay = 0.5, kRepeatInterval = 0.04;

  void Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down, double now,
              KeyBuffer& keys);
  // value -32768..32767; only the left stick steers.
  void Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value, double now,
            KeyBuffer& keys);
  // The controller is gone: what it held is let go.
  void Removed(SDL_JoystickID pad);
  // The repeats that are due by now.
  void Tick(double now, KeyBuffer& keys);
  bool Repeating() const { return held_.scan != 0; }
  // When the next repeat is due; infinity when nothing repeats.
  double NextRepeat() const;

 private:
  enum class Source { kDpad, kStick };
  struct Stick {
    int x = 0, y = 0, arrow = 0;
  };
  struct Held {
    SDL_JoystickID pad = -1;
    Source source = Source::kDpad;
    int scan = 0;  // 0: nothing repeats
    double next = 0;
  };
  void Press(SDL_JoystickID pad, Source source, int scan, double now, KeyBuffer& keys);
  void Release(SDL_JoystickID pad, Source source, int scan);

  std::map<SDL_JoystickID, Stick> sticks_;
  // The arrow pressed last repeats, as on a keyboard; letting it go stops
  // the repeat even while another is still held.
  Held held_;
};

// The controllers SDL finds, opened as they are plugged in and closed as
// they go, and their events turned into keystrokes. The device node of each
// (where it has one that can be read) is opened too, so that a wait can
// sleep until the controller reports something instead of having SDL look
// at it all the time.
class SdlControllers {
 public:
  // Where a controller's device node is; empty for none.
  using NodeOf = std::function<std::string(SDL_GameController*)>;

  SdlControllers() = default;
  ~SdlControllers() { Close(); }
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // Starts SDL's game-controller support; the controllers already plugged
  // in arrive as added events. False when it is not available.
  bool Open();
  void Close();
  // Takes a controller event; false for any other event.
  bool Handle(const SDL_Event& event, double now, KeyBuffer& keys);
  void Tick(double now, KeyBuffer& keys) { keys_.Tick(now, keys); }
  // A held arrow repeats without events: a wait for input ends by then.
  double NextRepeat() const { return keys_.NextRepeat(); }
  int Count() const { return int(open_.size()); }
  // The nodes of the controllers, to wait on.
  InputNodes& Nodes() { return nodes_; }
  // How many controllers have no node being watched: SDL has to look at
  // them on a timer.
  int Unwatched() const;
  // Finds the nodes of controllers plugged in from now on elsewhere than
  // SDL says (for tests and benchmarks); an empty function goes back to SDL.
  void SetNodeOf(NodeOf node_of) { node_of_ = std::move(node_of); }

 private:
  bool subsystem_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  ControllerKeys keys_;
  InputNodes nodes_;
  NodeOf node_of_;
};

}  // namespace keltar

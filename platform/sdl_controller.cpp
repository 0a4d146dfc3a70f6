/*
 * Turns SDL controller events into keystrokes pushed into the caller's key buffer. D-pad and stick
 * events update one shared record of the arrow held last; calls to Tick turn that record into
 * repeats, and NextRepeat tells a waiting caller when the next one is due. Around this,
 * controllers are opened and closed as SDL reports them, and their device nodes are registered for
 * waiting. Open starts the SDL support that the events come from.
 */
#include "platform/sdl_controller.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace keltar {

std::optional<Keystroke> KeystrokeOfButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Keystroke::Ordinary(key::kEnter);
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Keystroke::Ordinary(key::kEsc);
    case SDL_CONTROLLER_BUTTON_X:
      return Keystroke::Ordinary(key::kSpace);
    case SDL_CONTROLLER_BUTTON_Y:
      return Keystroke::Ordinary('s');
    case SDL_CONTROLLER_BUTTON_START:
      return Keystroke::Ordinary('p');
    default:
      return std::nullopt;
  }
}

std::optional<Keystroke> ArrowOfButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Keystroke::Extended(scan::kUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Keystroke::Extended(scan::kDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Keystroke::Extended(scan::kLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Keystroke::Extended(scan::kRight);
    default:
      return std::nullopt;
  }
}

int ArrowOfStick(int x, int y, int before) {
  const int ax = std::abs(x), ay = std::abs(y);
  const int strength = std::max(ax, ay);
  // The two limits form a hysteresis: a push of 13000 from the middle gives 0, yet a stick already
  // pointing right stays right at 13000 and lets go below 12000. While it points, it can change
  // direction without passing through the middle.
  if (strength < kStickRelease || (before == 0 && strength < kStickPress)) return 0;
  // SDL's y grows downwards.
  if (ax > ay) return x < 0 ? scan::kLeft : scan::kRight;
  // Equal axes end up here, so an exact diagonal counts as up or down.
  return y < 0 ? scan::kUp : scan::kDown;
}

void ControllerKeys::Press(SDL_JoystickID pad, Source source, int scan, double now,
                           KeyBuffer& keys) {
  keys.Push(Keystroke::Extended(scan));
  // Overwrites whatever was held before, so one arrow repeats for all controllers together. The
  // first repeat waits for the longer delay.
  held_ = {pad, source, scan, now + kRepeatDelay};
}

void ControllerKeys::Release(SDL_JoystickID pad, Source source, int scan) {
  // All three must match: with left held and then up pressed, releasing left keeps up repeating,
  // and releasing the D-pad does not stop the same arrow held by the stick.
  if (held_.pad == pad && held_.source == source && held_.scan == scan) held_ = {};
}

void ControllerKeys::Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down,
                            double now, KeyBuffer& keys) {
  if (const auto arrow = ArrowOfButton(button)) {
    if (down) {
      Press(pad, Source::kDpad, arrow->code, now, keys);
    } else {
      Release(pad, Source::kDpad, arrow->code);
    }
  } else if (const auto k = KeystrokeOfButton(button); k && down) {
    // Acts on the press alone and leaves held_ as it is, so these keys do not repeat and an arrow
    // held meanwhile goes on repeating.
    keys.Push(*k);
  }
}

void ControllerKeys::Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value, double now,
                          KeyBuffer& keys) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Stick& s = sticks_[pad];
  (axis == SDL_CONTROLLER_AXIS_LEFTX ? s.x : s.y) = value;
  const int arrow = ArrowOfStick(s.x, s.y, s.arrow);
  // A moving stick reports a stream of small changes; without this return, each one while it
  // points would push another key and restart the repeat delay.
  if (arrow == s.arrow) return;
  if (s.arrow != 0) Release(pad, Source::kStick, s.arrow);
  s.arrow = arrow;
  if (arrow != 0) Press(pad, Source::kStick, arrow, now, keys);
}

void ControllerKeys::Removed(SDL_JoystickID pad) {
  sticks_.erase(pad);
  // Otherwise Tick would keep pushing the arrow of a controller that is no longer there to release
  // it.
  if (held_.pad == pad) held_ = {};
}

void ControllerKeys::Tick(double now, KeyBuffer& keys) {
  if (held_.scan == 0) return;
  // Repeats missed while the game was busy are not made up in a burst: a
  // keyboard's buffer would not have taken them either.
  if (now >= held_.next) {
    keys.Push(Keystroke::Extended(held_.scan));
    // Counts from now when late: due at 10.50 but ticked at 10.80, one key is pushed and the next
    // is due at 10.84.
    held_.next = std::max(held_.next, now) + kRepeatInterval;
  }
}

double ControllerKeys::NextRepeat() const {
  return held_.scan != 0 ? held_.next : std::numeric_limits<double>::infinity();
}

bool SdlControllers::Open() {
  if (subsystem_) return true;
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (subsystem_) {
    // Where the nodes of controllers plugged in appear: event (and old
    // joystick) nodes, and the raw HID nodes SDL reads some controllers by.
    nodes_.WatchFolder("/dev/input", {"event", "js"});
    nodes_.WatchFolder("/dev", {"hidraw"});
  }
  return subsystem_;
}

void SdlControllers::Close() {
  // The controllers are closed while the subsystem is still up; quitting it comes last.
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  open_.clear();
  nodes_.Clear();
  // Forgets held arrows and stick positions, so that nothing from before repeats after a later
  // Open.
  keys_ = {};
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystem_ = false;
}

bool SdlControllers::Handle(const SDL_Event& e, double now, KeyBuffer& keys) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // The event names the device index; the others name the instance.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (open_.count(id)) {
          SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
        } else {
          open_[id] = pad;
          // SDL's virtual controllers have no node.
          const char* path = SDL_GameControllerPath(pad);
          nodes_.Add(id, node_of_ ? node_of_(pad) : std::string(path ? path : ""));
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // On removal, which holds the instance id, the key of open_; a controller that could not be
      // opened is simply not found.
      const auto it = open_.find(e.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      nodes_.Remove(e.cdevice.which);
      keys_.Removed(e.cdevice.which);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      keys_.Button(e.cbutton.which, SDL_GameControllerButton(e.cbutton.button),
                   e.type == SDL_CONTROLLERBUTTONDOWN, now, keys);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      keys_.Axis(e.caxis.which, SDL_GameControllerAxis(e.caxis.axis), e.caxis.value, now, keys);
      return true;
    default:
      return false;
  }
}

int SdlControllers::Unwatched() const {
  return int(std::count_if(open_.begin(), open_.end(),
                           [this](const auto& pad) { return !nodes_.Watches(pad.first); }));
}

}  // namespace keltar

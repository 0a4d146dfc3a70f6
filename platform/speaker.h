#pragma once
// The speaker of the real back end: written to directly through ALSA, where
// nothing wakes between tones, or through SDL audio where ALSA cannot be
// opened or where SDL_AUDIODRIVER names an SDL driver to play through.
#include "platform/alsa_speaker.h"
#include "platform/sdl_audio.h"

namespace keltar {

class Speaker {
 public:
  // Starts a tone now; the first one chooses the way out.
  void Play(double hz, double seconds);
  void Pause(bool paused) {
    alsa_.Pause(paused);
    sdl_.Pause(paused);
  }
  void CloseIfIdle(double now) {
    alsa_.CloseIfIdle(now);
    sdl_.CloseIfIdle(now);
  }
  void Close() {
    alsa_.Close();
    sdl_.Close();
    way_ = Way::kNone;
  }

 private:
  enum class Way { kNone, kAlsa, kSdl };
  Way way_ = Way::kNone;
  AlsaSpeaker alsa_;
  SdlSpeaker sdl_;
};

}  // namespace keltar

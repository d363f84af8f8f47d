#pragma once
// The sound device on the mixer library.
//
// The game never waits for the output: its requests are queued with the
// sample time of the game's frame and applied by the mixer between two
// buffers. In paced mode (headless runs on the virtual clock) the mixer does
// not run ahead of the game: it mixes a buffer only once the game's clock has
// passed its start, and starts each request at the first buffer at or after
// its frame, so what a file-writing output driver writes lines up with the
// game's frames whatever the speed of the run. Paced mode picks SDL's
// "dummy" driver unless SDL_AUDIODRIVER names one, and lets the "disk"
// driver write without its real-time delay.
#include <memory>

#include "platform/audio.h"

namespace host::audio {

struct MixerSettings {
  int voices = 6;
  bool paced = false;
  int rate = 44100;  ///< samples per second of the output
};

/// Opens the output; when it cannot be opened, logs why and returns the null
/// device (the game plays on silently).
std::unique_ptr<AudioDevice> OpenMixerAudio(const MixerSettings& settings);

}  // namespace host::audio

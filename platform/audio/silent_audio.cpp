// The browser build has no mixer library yet: its sound output is the null
// device, so the page plays silently with the same bookkeeping.
#include "platform/audio/mixer_audio.h"
#include "platform/log.h"

namespace host::audio {

std::unique_ptr<AudioDevice> OpenMixerAudio(const MixerSettings& settings) {
  Log::Info("[Audio.Open] no mixer in this build: the game plays silently");
  return CreateNullAudio(settings.voices);
}

}  // namespace host::audio

#include "platform/audio/mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/log.h"

namespace host::audio {

namespace {

constexpr int kBufferSamples = 512;

// One request of the game, stamped with the game's sample time.
struct Command {
  enum class Kind : std::uint8_t { Play, Stop, Gain, Pause, Free } kind;
  int voice = 0;
  Mix_Chunk* chunk = nullptr;
  bool flag = false;  ///< loop (Play) or paused (Pause)
  float gain = 1;
  std::int64_t stamp = 0;
};

class MixerAudio final : public AudioDevice {
 public:
  MixerAudio(const MixerSettings& settings, int rate, int bytesPerSample)
      : paced_(settings.paced),
        rate_(rate),
        bytesPerSample_(bytesPerSample),
        bytesPerSecond_(rate * bytesPerSample),
        clock_(settings.voices) {
    lock_ = SDL_CreateMutex();
    wake_ = SDL_CreateCond();
    Mix_SetPostMix(&MixerAudio::PostMix, this);
  }

  ~MixerAudio() override {
    SDL_LockMutex(lock_);
    released_ = true;
    SDL_CondSignal(wake_);
    SDL_UnlockMutex(lock_);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();  // the mixer's thread has ended after this
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (const Command& c : pending_) {
      if (c.kind == Command::Kind::Free) Mix_FreeChunk(c.chunk);
    }
    SDL_DestroyCond(wake_);
    SDL_DestroyMutex(lock_);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The loader converts into a buffer sized for its widest step (several
  // times the converted sound, kept for as long as the clip); a loaded clip
  // keeps only the bytes it plays. Shrinking a buffer the mixer allocated is
  // safe: the mixer frees it the same way, and nothing plays it yet.
  static void ReleaseSpareBytes(Mix_Chunk& chunk) {
    if (!chunk.allocated || chunk.abuf == nullptr || chunk.alen == 0) return;
    if (void* smaller = SDL_realloc(chunk.abuf, chunk.alen)) chunk.abuf = static_cast<Uint8*>(smaller);
  }

  int LoadClip(const std::filesystem::path& file) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      Log::Warning("[MixerAudio.LoadClip] " + file.string() + ": " + Mix_GetError());
      return kNoClip;
    }
    ReleaseSpareBytes(*chunk);
    chunks_[next_] = chunk;
    return next_++;
  }

  void UnloadClip(int clip) override {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return;
    for (int voice = 0; voice < clock_.Count(); ++voice) {
      if (playing_.count(voice) && playing_[voice] == clip) Stop(voice);
    }
    Push({Command::Kind::Free, 0, it->second});  // freed by the mixer, after any voice let go of it
    chunks_.erase(it);
  }

  double ClipSeconds(int clip) const override {
    auto it = chunks_.find(clip);
    return it == chunks_.end() ? 0.0 : static_cast<double>(it->second->alen) / bytesPerSecond_;
  }

  int VoiceCount() const override { return clock_.Count(); }

  void Play(int voice, int clip, bool loop) override {
    auto it = chunks_.find(clip);
    if (it == chunks_.end() || voice < 0 || voice >= clock_.Count()) return;
    clock_.Play(voice, ClipSeconds(clip), loop);
    playing_[voice] = clip;
    Command c{Command::Kind::Play, voice, it->second};
    c.flag = loop;
    Push(c);
  }

  void Stop(int voice) override {
    if (voice < 0 || voice >= clock_.Count()) return;
    clock_.Stop(voice);
    playing_.erase(voice);
    Push({Command::Kind::Stop, voice});
  }

  void SetGain(int voice, float gain) override {
    if (voice < 0 || voice >= clock_.Count()) return;
    Command c{Command::Kind::Gain, voice};
    c.gain = gain;
    Push(c);
  }

  bool IsPlaying(int voice) const override { return clock_.IsPlaying(voice); }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    Command c{Command::Kind::Pause};
    c.flag = paused;
    Push(c);
  }

  void Advance(double seconds) override {
    clock_.Advance(seconds, paused_);
    if (seconds > 0) gameSeconds_ += seconds;
    SDL_LockMutex(lock_);
    gameSamples_ = static_cast<std::int64_t>(std::llround(gameSeconds_ * rate_));
    SDL_CondSignal(wake_);
    SDL_UnlockMutex(lock_);
  }

 private:
  void Push(Command c) {
    SDL_LockMutex(lock_);
    c.stamp = gameSamples_;
    pending_.push_back(c);
    SDL_UnlockMutex(lock_);
  }

  // On the mixer's thread, after each buffer. The mixer library's calls made
  // here need no lock of their own (this thread already mixes).
  static void SDLCALL PostMix(void* self, Uint8*, int bytes) { static_cast<MixerAudio*>(self)->AfterBuffer(bytes); }

  void AfterBuffer(int bytes) {
    mixedSamples_ += bytes / bytesPerSample_;
    SDL_LockMutex(lock_);
    // The next buffer starts at mixedSamples_: every request of a frame
    // that started before it must be in (the game has moved past it).
    while (paced_ && !released_ && gameSamples_ <= mixedSamples_) SDL_CondWait(wake_, lock_);
    size_t applied = 0;
    for (; applied < pending_.size(); ++applied) {
      const Command& c = pending_[applied];
      if (paced_ && c.stamp > mixedSamples_) break;
      Apply(c);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    SDL_UnlockMutex(lock_);
  }

  static void Apply(const Command& c) {
    switch (c.kind) {
      case Command::Kind::Play: Mix_PlayChannel(c.voice, c.chunk, c.flag ? -1 : 0); break;
      case Command::Kind::Stop: Mix_HaltChannel(c.voice); break;
      case Command::Kind::Gain:
        Mix_Volume(c.voice, static_cast<int>(std::lround(std::fmin(std::fmax(c.gain, 0.f), 1.f) * MIX_MAX_VOLUME)));
        break;
      case Command::Kind::Pause:
        if (c.flag) Mix_Pause(-1); else Mix_Resume(-1);
        break;
      case Command::Kind::Free: Mix_FreeChunk(c.chunk); break;
    }
  }

  const bool paced_;
  const int rate_;
  const int bytesPerSample_;  ///< one sample frame of the output (all channels)
  const int bytesPerSecond_;
  VoiceClock clock_;
  std::map<int, Mix_Chunk*> chunks_;
  std::map<int, int> playing_;  ///< voice → clip, as the game last asked
  int next_ = 0;
  bool paused_ = false;
  double gameSeconds_ = 0;

  // Shared with the mixer's thread, under lock_.
  SDL_mutex* lock_ = nullptr;
  SDL_cond* wake_ = nullptr;
  std::vector<Command> pending_;
  std::int64_t gameSamples_ = 0;
  bool released_ = false;
  // The mixer's thread only.
  std::int64_t mixedSamples_ = 0;
};

void SetDefaultEnv(const char* name, const char* value) {
  const char* current = std::getenv(name);
  if (!current || !*current) SDL_setenv(name, value, 1);
}

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerAudio(const MixerSettings& settings) {
  if (settings.paced) {
    SetDefaultEnv("SDL_AUDIODRIVER", "dummy");
    SetDefaultEnv("SDL_DISKAUDIODELAY", "0");
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("[MixerAudio.Open] no sound: ") + SDL_GetError());
    return CreateNullAudio(settings.voices);
  }
  if (Mix_OpenAudio(settings.rate, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
    Log::Warning(std::string("[MixerAudio.Open] no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return CreateNullAudio(settings.voices);
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(settings.voices);
  const int bytesPerSample = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  auto device = std::make_unique<MixerAudio>(settings, rate, bytesPerSample);
  Log::Debug(std::string("[MixerAudio.Open] ") + SDL_GetCurrentAudioDriver() + " " + std::to_string(rate) + " Hz");
  return device;
}

}  // namespace host::audio

/*
 * Plays no sound but keeps its timing: a clip is reduced to its length in seconds and a voice to
 * the time at which it ends. Loading reads the length from the WAV file's chunks, playing turns it
 * into an end time, and a voice counts as playing while that lies ahead of a clock that moves only
 * through Advance.
 */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>

#include "platform/audio.h"
#include "platform/log.h"

namespace host {

namespace {

// Assembles little-endian bytes, so the host's byte order and alignment do not matter: 44 AC 00 00
// (hex) gives 44100. The unsigned char casts stop bytes from 0x80 up from being sign-extended.
std::uint32_t Read32(const char* p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}
std::uint16_t Read16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

// Lies ahead of every finite clock value, so a looping voice plays until it is stopped or
// replaced.
constexpr double kForever = std::numeric_limits<double>::infinity();

class NullAudio final : public AudioDevice {
 public:
  explicit NullAudio(int voices) : clock_(voices) {}

  int LoadClip(const std::filesystem::path& file) override {
    const double seconds = WavFileSeconds(file);
    if (seconds < 0) {
      Log::Warning("[NullAudio.LoadClip] not a sound file: " + file.string());
      return kNoClip;
    }
    clips_[next_] = seconds;
    return next_++;
  }
  void UnloadClip(int clip) override { clips_.erase(clip); }
  double ClipSeconds(int clip) const override {
    auto it = clips_.find(clip);
    // An unknown clip lasts 0 seconds, so a voice playing it without looping is finished at once.
    return it == clips_.end() ? 0.0 : it->second;
  }
  int VoiceCount() const override { return clock_.Count(); }
  // The length is read now, so unloading the clip later does not cut the voice short.
  void Play(int voice, int clip, bool loop) override { clock_.Play(voice, ClipSeconds(clip), loop); }
  void Stop(int voice) override { clock_.Stop(voice); }
  void SetGain(int, float) override {}
  bool IsPlaying(int voice) const override { return clock_.IsPlaying(voice); }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Advance(double seconds) override { clock_.Advance(seconds, paused_); }

 private:
  VoiceClock clock_;
  std::map<int, double> clips_;
  int next_ = 0;
  bool paused_ = false;
};

}  // namespace

// Walks the chunks until it meets the sound data and divides its size by the byte rate: 88200
// bytes at 44100 per second last 2 seconds. A format chunk must come first, or the rate is still 0
// and the result is -1, as for other unreadable files.
double WavFileSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[12];
  if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
    return -1;
  }
  std::uint32_t bytesPerSecond = 0;
  char chunk[8];
  while (in.read(chunk, 8)) {
    const std::uint32_t size = Read32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      if (Read16(fmt) != 1) return -1;  // PCM only
      bytesPerSecond = Read32(fmt + 8);
      // Skips what is left of the format chunk. Chunks are padded to an even length, hence the
      // extra byte for an odd size.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      return bytesPerSecond > 0 ? static_cast<double>(size) / bytesPerSecond : -1;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}

// A negative count gives no voices; -1.0 is the same mark that Stop writes.
VoiceClock::VoiceClock(int voices) : ends_(static_cast<size_t>(voices > 0 ? voices : 0), -1.0) {}

void VoiceClock::Play(int voice, double seconds, bool loop) {
  if (voice < 0 || voice >= Count()) return;
  ends_[static_cast<size_t>(voice)] = loop ? kForever : now_ + seconds;
}

void VoiceClock::Stop(int voice) {
  if (voice >= 0 && voice < Count()) ends_[static_cast<size_t>(voice)] = -1.0;
}

bool VoiceClock::IsPlaying(int voice) const {
  return voice >= 0 && voice < Count() && ends_[static_cast<size_t>(voice)] > now_;
}

void VoiceClock::Advance(double seconds, bool paused) {
  // Ignoring negative steps keeps the clock from running backwards. Pausing holds it still, which
  // freezes the remaining time of all voices together.
  if (paused || seconds <= 0) return;
  now_ += seconds;
}

std::unique_ptr<AudioDevice> CreateNullAudio(int voices) { return std::make_unique<NullAudio>(voices); }

}  // namespace host

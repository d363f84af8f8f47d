// Synthesises every sound of the game into assets/Sounds/*.wav: the hits,
// the stroke's whoosh, the skill start, the knock-out, coins, the water
// splash, the clear fanfare and the fail tune, the interface's click, pop
// and purchase, and two music loops (the fight and the calm start screen).
//
//   make_sounds [assets folder]
//
// Everything is computed from this file: the noise comes from a fixed-seed
// generator, so a run writes the same bytes every time. Each clip is scaled
// so that its peak sits at -1 dBFS (no sample clips); the tool prints each
// file's length, peak and loudness (RMS) so a change can be judged without
// listening. Files are 16-bit mono PCM at 22050 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.891;  // -1 dBFS

using Buffer = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// The one noise source: a 32-bit linear congruential generator with a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass filter; `cutoff` in Hz may change every sample.
class LowPass {
 public:
  double Step(double x, double cutoff) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0;
};

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Attack-then-exponential-decay envelope at time t (s).
double Pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Triangle(double phase) { return 2.0 * std::fabs(2.0 * (phase - std::floor(phase + 0.5))) - 1.0; }
double Square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }

// Adds a tone whose frequency glides from f0 to f1 (exponentially) under an
// envelope. Writing wraps around the buffer when `wrap` is set (music loops).
void AddTone(Buffer& out, double start, double length, double f0, double f1, double gain,
             const std::function<double(double)>& wave, const std::function<double(double)>& envelope,
             bool wrap = false) {
  double phase = 0;
  const int first = Samples(start);
  const int count = Samples(length);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f0 * std::pow(f1 / f0, t / length);
    phase += f / kRate;
    int index = first + i;
    if (wrap) index %= static_cast<int>(out.size());
    if (index < 0 || index >= static_cast<int>(out.size())) continue;
    out[index] += gain * envelope(t) * wave(phase);
  }
}

double Sine(double phase) { return std::sin(2.0 * kPi * phase); }

// Adds low-passed noise whose cutoff runs from c0 to c1 under an envelope.
void AddNoise(Buffer& out, double start, double length, double c0, double c1, double gain,
              const std::function<double(double)>& envelope, std::uint32_t seed, bool wrap = false) {
  Noise noise(seed);
  LowPass low;
  const int first = Samples(start);
  const int count = Samples(length);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cutoff = c0 * std::pow(c1 / c0, t / length);
    int index = first + i;
    if (wrap) index %= static_cast<int>(out.size());
    if (index < 0 || index >= static_cast<int>(out.size())) continue;
    out[index] += gain * envelope(t) * low.Step(noise.Next(), cutoff);
  }
}

// --- The sound effects ------------------------------------------------------

Buffer Hit(double length, double f0, double f1, double body, std::uint32_t seed) {
  Buffer b(Samples(length));
  AddTone(b, 0, length, f0, f1, body, Sine, [](double t) { return Pluck(t, 0.002, 0.07); });
  AddNoise(b, 0, length, 3000, 400, 1.2, [](double t) { return Pluck(t, 0.001, 0.03); }, seed);
  // A soft clip gives the thud its punch; the clip is normalised afterwards.
  for (double& s : b) s = std::tanh(1.8 * s);
  return b;
}

Buffer Damage() { return Hit(0.2, 180, 70, 1.0, 11); }
Buffer DamageHeavy() {
  Buffer b = Hit(0.4, 120, 40, 1.3, 12);
  AddNoise(b, 0.02, 0.3, 900, 150, 0.6, [](double t) { return Pluck(t, 0.005, 0.09); }, 13);
  return b;
}

Buffer Whoosh() {
  const double length = 0.38;
  Buffer b(Samples(length));
  AddNoise(b, 0, length, 400, 3500, 1.0,
           [length](double t) { return std::pow(std::sin(kPi * t / length), 2.0); }, 21);
  return b;
}

Buffer SkillStart() {
  const double length = 0.28;
  Buffer b(Samples(length));
  AddTone(b, 0, length, 440, 1320, 0.5, [](double p) { return Square(p, 0.25); },
          [length](double t) { return Pluck(t, 0.01, length / 3); });
  AddTone(b, 0.04, length - 0.04, 660, 1980, 0.3, Triangle, [](double t) { return Pluck(t, 0.01, 0.08); });
  return b;
}

Buffer KnockOut() {
  const double length = 0.9;
  Buffer b = Hit(length, 110, 35, 1.4, 31);
  AddTone(b, 0.05, 0.8, 330, 90, 0.35, Triangle, [](double t) { return Pluck(t, 0.01, 0.25); });
  return b;
}

Buffer Coin() {
  const double length = 0.32;
  Buffer b(Samples(length));
  AddTone(b, 0, 0.08, Note(14), Note(14), 0.5, [](double p) { return Square(p, 0.5); }, [](double t) { return Pluck(t, 0.002, 0.05); });
  AddTone(b, 0.07, 0.25, Note(19), Note(19), 0.5, [](double p) { return Square(p, 0.5); }, [](double t) { return Pluck(t, 0.002, 0.09); });
  return b;
}

Buffer WaterSplash() {
  const double length = 0.7;
  Buffer b(Samples(length));
  AddNoise(b, 0, length, 2500, 500, 1.0, [](double t) { return Pluck(t, 0.005, 0.16); }, 41);
  Noise pick(42);
  for (int i = 0; i < 7; ++i) {  // bubbles: short rising chirps
    const double start = 0.05 + 0.5 * (0.5 + 0.5 * pick.Next());
    const double f = 500 + 400 * (0.5 + 0.5 * pick.Next());
    AddTone(b, start, 0.06, f, f * 2.2, 0.25, Sine, [](double t) { return Pluck(t, 0.003, 0.02); });
  }
  return b;
}

Buffer ClearLevel() {
  const double length = 1.7;
  Buffer b(Samples(length));
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const double start = 0.13 * i;
    const double hold = i == 3 ? 1.2 : 0.3;
    const double decay = i == 3 ? 0.45 : 0.12;
    const double f = Note(notes[i]);
    AddTone(b, start, hold, f, f, 0.45, [](double p) { return Square(p, 0.3); },
            [decay](double t) { return Pluck(t, 0.005, decay); });
    AddTone(b, start, hold, f * 0.5, f * 0.5, 0.35, Triangle, [decay](double t) { return Pluck(t, 0.005, decay); });
  }
  return b;
}

Buffer FailLevel() {
  const double length = 1.5;
  Buffer b(Samples(length));
  const int notes[] = {-2, -3, -4};  // G4 F#4 F4, then a long E4 sliding down
  for (int i = 0; i < 3; ++i) {
    const double f = Note(notes[i]);
    AddTone(b, 0.28 * i, 0.3, f, f, 0.5, Triangle, [](double t) { return Pluck(t, 0.01, 0.15); });
  }
  AddTone(b, 0.84, 0.65, Note(-5), Note(-7), 0.55, Triangle, [](double t) { return Pluck(t, 0.01, 0.3); });
  return b;
}

Buffer ButtonClick() {
  const double length = 0.06;
  Buffer b(Samples(length));
  AddTone(b, 0, length, 1800, 1200, 0.8, Sine, [](double t) { return Pluck(t, 0.001, 0.012); });
  AddNoise(b, 0, 0.01, 6000, 6000, 0.4, [](double t) { return Pluck(t, 0.0005, 0.003); }, 61);
  return b;
}

Buffer WindowPop() {
  const double length = 0.16;
  Buffer b(Samples(length));
  AddTone(b, 0, length, 260, 900, 0.9, Sine, [](double t) { return Pluck(t, 0.004, 0.05); });
  return b;
}

Buffer Purchase() {
  const double length = 0.55;
  Buffer b(Samples(length));
  const int notes[] = {10, 14, 17, 22};
  for (int i = 0; i < 4; ++i) {
    const double f = Note(notes[i]);
    AddTone(b, 0.06 * i, 0.35, f, f, 0.35, Sine, [](double t) { return Pluck(t, 0.002, 0.1); });
    AddTone(b, 0.06 * i, 0.35, f * 2, f * 2, 0.12, Sine, [](double t) { return Pluck(t, 0.002, 0.05); });
  }
  return b;
}

// --- The music loops --------------------------------------------------------

// A bar-based loop; every note wraps around the end, so the loop is seamless.
struct Loop {
  double beat;  // seconds per beat
  int bars;     // 4 beats each
  Buffer b;
  Loop(double bpm, int barCount) : beat(60.0 / bpm), bars(barCount), b(Samples(60.0 / bpm * 4 * barCount)) {}
  double At(int bar, double beatInBar) const { return (bar * 4 + beatInBar) * beat; }
};

Buffer LevelLoop() {
  Loop loop(128, 4);
  const int roots[] = {-12, -12, -16, -14};  // A3 A3 F3 G3
  for (int bar = 0; bar < loop.bars; ++bar) {
    const int root = roots[bar];
    for (int step = 0; step < 8; ++step) {  // driving eighth-note bass
      const double f = Note(root - 12 + (step % 4 == 3 ? 7 : 0));
      AddTone(loop.b, loop.At(bar, step * 0.5), loop.beat * 0.45, f, f, 0.32, [](double p) { return Square(p, 0.4); },
              [](double t) { return Pluck(t, 0.003, 0.12); }, true);
    }
    for (int beat = 0; beat < 4; ++beat) {  // kick on every beat, snare on 2 and 4
      AddTone(loop.b, loop.At(bar, beat), 0.18, 150, 45, 0.55, Sine, [](double t) { return Pluck(t, 0.002, 0.06); }, true);
      if (beat % 2 == 1) {
        AddNoise(loop.b, loop.At(bar, beat), 0.16, 5000, 1500, 0.45, [](double t) { return Pluck(t, 0.001, 0.05); },
                 700 + bar * 4 + beat, true);
      }
      AddNoise(loop.b, loop.At(bar, beat + 0.5), 0.04, 9000, 9000, 0.15, [](double t) { return Pluck(t, 0.001, 0.01); },
               800 + bar * 4 + beat, true);
    }
    const int arpeggio[] = {0, 3, 7, 12, 7, 3, 0, 7};  // minor arpeggio lead
    for (int step = 0; step < 8; ++step) {
      const double f = Note(root + 12 + arpeggio[step]);
      AddTone(loop.b, loop.At(bar, step * 0.5), loop.beat * 0.5, f, f, 0.12, [](double p) { return Square(p, 0.25); },
              [](double t) { return Pluck(t, 0.005, 0.1); }, true);
    }
  }
  return loop.b;
}

Buffer StartLoop() {
  Loop loop(84, 4);
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-7, -4, 0}, {-10, -5, -2}};  // C Am F G
  for (int bar = 0; bar < loop.bars; ++bar) {
    for (int note : chords[bar]) {  // soft pad held over the bar
      const double f = Note(note);
      const double hold = loop.beat * 4;
      AddTone(loop.b, loop.At(bar, 0), hold, f, f, 0.16, Triangle,
              [hold](double t) { return std::min(1.0, t / 0.3) * std::min(1.0, (hold - t) / 0.3 + 0.2); }, true);
    }
    for (int step = 0; step < 4; ++step) {  // a gentle bell line
      const double f = Note(chords[bar][step % 3] + 24);
      AddTone(loop.b, loop.At(bar, step), loop.beat * 1.5, f, f, 0.1, Sine, [](double t) { return Pluck(t, 0.004, 0.3); }, true);
    }
    const double bass = Note(chords[bar][0] - 12);
    AddTone(loop.b, loop.At(bar, 0), loop.beat * 3.5, bass, bass, 0.25, Sine, [](double t) { return Pluck(t, 0.02, 0.8); }, true);
  }
  return loop.b;
}

// --- Writing ------------------------------------------------------------------

void Normalise(Buffer& b, double peak) {
  double max = 0;
  for (double s : b) max = std::max(max, std::fabs(s));
  if (max <= 0) return;
  for (double& s : b) s *= peak / max;
}

void Put32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xff));
  out.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (double s : b) {
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(out);
}

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

struct Sound {
  const char* name;
  Buffer (*make)();
  double peak;  // linear; music sits lower than the effects over it
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  const std::filesystem::path folder = assets / "Sounds";
  std::filesystem::create_directories(folder);
  const Sound sounds[] = {
      {"Damage", Damage, kPeak},           {"DamageHeavy", DamageHeavy, kPeak}, {"Whoosh", Whoosh, 0.6},
      {"SkillStart", SkillStart, 0.5},     {"KnockOut", KnockOut, kPeak},       {"Coin", Coin, 0.45},
      {"WaterSplash", WaterSplash, 0.8},   {"ClearLevel", ClearLevel, 0.8},     {"FailLevel", FailLevel, 0.8},
      {"ButtonClick", ButtonClick, 0.5},   {"WindowPop", WindowPop, 0.5},       {"Purchase", Purchase, 0.6},
      {"BgmLevel", LevelLoop, 0.45},       {"BgmStart", StartLoop, 0.4},
  };
  std::uintmax_t total = 0;
  std::printf("%-12s %8s %9s %9s %9s\n", "sound", "seconds", "peak dB", "rms dB", "bytes");
  for (const Sound& sound : sounds) {
    Buffer b = sound.make();
    Normalise(b, sound.peak);
    double sum = 0;
    double max = 0;
    for (double s : b) {
      sum += s * s;
      max = std::max(max, std::fabs(s));
    }
    const std::filesystem::path path = folder / (std::string(sound.name) + ".wav");
    if (!WriteWav(path, b)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
      return 1;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path);
    total += bytes;
    std::printf("%-12s %8.3f %9.2f %9.2f %9ju\n", sound.name, static_cast<double>(b.size()) / kRate, Db(max),
                Db(std::sqrt(sum / static_cast<double>(b.size()))), bytes);
  }
  std::printf("total %ju bytes\n", total);
  return 0;
}

// What the services cost the game thread: scrambling a save-sized text, and
// queueing file writes (the game thread's share; the worker writes after).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "services/FileWriter.h"
#include "services/WeakEncrypter.h"

namespace {

std::string SaveSizedText(size_t bytes) {
  std::string text = "{\"levelListName\":\"Default\",\"level\":12,\"skillNames\":[\"走る\",\"ためパンチ\"]";
  while (text.size() < bytes) text += ",\"coin\":123456";
  return text + "}";
}

void BM_ScrambleAndUnscramble(benchmark::State& state) {
  const std::string text = SaveSizedText(static_cast<size_t>(state.range(0)));
  const std::optional<std::string> key = std::string("a key of the game");
  for (auto _ : state) {
    std::optional<std::string> file = corvel::WeakEncrypter::Encrypt(text, key);
    std::optional<std::string> back = corvel::WeakEncrypter::Decrypt(*file, key);
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_ScrambleAndUnscramble)->Arg(1 << 10)->Arg(64 << 10);

/// Per queued line of analytics: the game thread's cost with a worker, and
/// the whole cost (the work done in Poll) without one.
void BM_QueueAppend(benchmark::State& state) {
  const auto mode = state.range(0) == 1 ? corvel::FileWriter::Mode::Thread : corvel::FileWriter::Mode::Threadless;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "drawfight_services_bench";
  std::filesystem::create_directories(folder);
  const std::string line = R"({"time":"2026-12-26T01:00:00.000Z","frame":1200,"event":"level_start","params":{}})" "\n";
  {
    corvel::FileWriter writer(folder, mode);
    for (auto _ : state) {
      writer.AppendAsync("bench.jsonl", line);
      writer.Poll();
    }
  }
  std::filesystem::remove_all(folder);
  state.SetLabel(mode == corvel::FileWriter::Mode::Thread ? "worker thread" : "threadless");
}
BENCHMARK(BM_QueueAppend)->Arg(1)->Arg(0);

}  // namespace

// Cost of the user record's save points on the game thread: the whole-file
// atomic write (temporary file, flush to the device, rename, folder flush),
// a boot's load with its repairs and rewrite, the file form alone, and
// filling the balance tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "progression/master_data.h"
#include "progression/user_data.h"

namespace {

// A host context with a data folder of its own under the system's temporary
// folder as its storage, while alive.
class BenchStorage {
 public:
  BenchStorage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drawfight-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    context_->storage = std::make_shared<host::Storage>(folder_);
  }
  ~BenchStorage() {
    context_->storage.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
  host::ScopedHostContext context_;
};

bool EveryResourceExists(std::string_view) { return true; }

// A record well into play: many levels, every skill, coins and growth.
progression::UserData PlayedRecord() {
  progression::UserData user = progression::UserData::Load(EveryResourceExists);
  user.level = 240;
  user.coin = 123456;
  user.playerHpLevel = 9;
  user.playerAttackLevel = 8;
  user.skillNames.insert(user.skillNames.end(), {"逆ローリングキック", "連続パンチ", "アッパー", "旋風脚"});
  return user;
}

void BM_SaveRecord(benchmark::State& state) {
  BenchStorage storage;
  progression::UserData user = PlayedRecord();
  for (auto _ : state) {
    ++user.coin;
    benchmark::DoNotOptimize(user.Save());
  }
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void BM_BootLoadRepairAndRewrite(benchmark::State& state) {
  BenchStorage storage;
  PlayedRecord().Save();
  for (auto _ : state) benchmark::DoNotOptimize(progression::UserData::Load(EveryResourceExists));
}
BENCHMARK(BM_BootLoadRepairAndRewrite)->Unit(benchmark::kMicrosecond);

void BM_FileFormOnly(benchmark::State& state) {
  BenchStorage storage;
  const progression::UserData user = PlayedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(user.ToJsonText());
}
BENCHMARK(BM_FileFormOnly)->Unit(benchmark::kMicrosecond);

void BM_MasterDataLoad(benchmark::State& state) {
  const char* variants[] = {"Default", "ToralMaster", "ToralMaster2"};
  const char* variant = variants[state.range(0)];
  state.SetLabel(variant);
  for (auto _ : state) {
    progression::MasterData::Load(variant, {});
    benchmark::DoNotOptimize(progression::MasterData::enemySkillTriggers.data());
  }
}
BENCHMARK(BM_MasterDataLoad)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Times interstitial ads, sets up the level and game records, and starts level routines. The ad
 * clock runs on wall time from construction and restarts after either kind of full-screen ad,
 * while the interstitial count and both waiting times come from the user data.
 */
#include "records/AdData.h"
#include "records/Data.h"
#include "records/LevelData.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"
#include "util/ResourcesUtil.h"

namespace drawfight {

namespace {
host::WallClock::TimePoint WallNow() { return host::HostContext::Current().Wall().Now(); }
}  // namespace

AdData::AdData() : _interstitialTime(WallNow()) {}

// The wait must be exceeded, not just met: with a duration of 30, exactly 30 seconds gives false.
// A count of 0 selects the first-time duration.
bool AdData::IsShowInterstitial(const Data& data) const {
  const int duration = data.user.interstitialCount != 0 ? data.user.interstitialDuration
                                                        : data.user.firstTimeInterstitialDuration;
  const double elapsed = host::SecondsBetween(_interstitialTime, WallNow());
  const bool show = elapsed > duration;
  host::Log::Info(host::Format("{0} = {1} > {2}", show, elapsed, duration));
  return show;
}

// The count stops at kMaxCount instead of overflowing, and is saved at once.
void AdData::OnInterstitialAdEnd(Data& data) {
  _interstitialTime = WallNow();
  if (data.user.interstitialCount < progression::UserData::kMaxCount) ++data.user.interstitialCount;
  data.user.Save();
}

void AdData::OnRewardedAdEnd() { _interstitialTime = WallNow(); }

// Reserving avoids early reallocations during a stroke; 1024 points is no limit.
LevelData::LevelData() {
  worldInputs.reserve(1024);
  worldResampleInputs.reserve(1024);
}

// The returned reference survives growth of the list, because each routine has its own heap
// object; it ends when the entry is removed.
util::ManualCoroutine& LevelData::AddCoroutine(host::Routine routine) {
  coroutines.push_back(std::make_unique<util::ManualCoroutine>(std::move(routine), true));
  return *coroutines.back();
}

Data::Data() : Data([](std::string_view path) { return util::ResourcesUtil::Exists(path); }) {}

namespace {
std::uint64_t NextRecordSerial() {
  static std::uint64_t last = 0;  // the game thread alone makes records
  return ++last;
}
}  // namespace

Data::Data(const progression::ResourceExists& exists)
    : serial(NextRecordSerial()), game(), level(), input(), user(progression::UserData::Load(exists)) {}

}  // namespace drawfight

/*
 * Puts sound, vibration and analytics in front of the wrapped services, which hear of each level
 * call, sound and vibration first. Level calls only record state and hand over an event; the
 * per-frame update reads that state, so the music follows with the next frame. `ManualStart`
 * supplies the player data: until then the sound counts as on, no music is chosen and no event is
 * sent.
 */
#include "services/GameServices.h"

#include <utility>

#include "engine/core/context.h"
#include "platform/log.h"
#include "services/LocalServices.h"
#include "records/GameEvents.h"

namespace drawfight {

namespace {
constexpr float kMusicFade = 0.8f;  ///< s: music fades out and in over this
constexpr float kMusicVolume = -6;  ///< dB: the music sits under the effects

// Headroom: a hit, its coin, a whoosh and the music can sound at once, and
// each clip peaks near full scale on its own.
SoundManager::Settings MixSettings() {
  SoundManager::Settings settings;
  settings.seVolume = -7;
  settings.bgmVolume = -4;
  return settings;
}
}  // namespace

// `audio` and `haptics` must not be null, since both are dereferenced here. The declaration order
// of the members matters too: `audio_` and `haptics_` have to be set before the manager and the
// vibrator are built on them.
GameServices::GameServices(std::shared_ptr<BootServices> inner, std::shared_ptr<host::AudioDevice> audio,
                           std::shared_ptr<host::Haptics> haptics, ClipManager::Resolve resolve)
    : inner_(inner ? std::move(inner) : std::make_shared<LocalServices>()),
      audio_(std::move(audio)),
      haptics_(std::move(haptics)),
      sound_(*audio_, std::move(resolve), MixSettings()),
      vibrator_(*haptics_) {}

GameServices::~GameServices() { sound_.Dispose(); }

// Keeps the address of `data`, which must outlive the later calls. Without a current storage
// `analytics_` stays null and the game runs on without events.
void GameServices::ManualStart(Data& data, const TestGroupCallback& onTestGroupAssign) {
  data_ = &data;
  inner_->ManualStart(data, onTestGroupAssign);
  if (host::Storage* storage = host::CurrentStorage()) {
    // The log has to exist before the wrapper that is built on it, and being declared first it is
    // also destroyed last.
    analyticsLog_ = std::make_unique<JsonLinesAnalytics>(storage->DataPath());
    analytics_ = std::make_unique<AnalyticsWrapper>(*storage, *analyticsLog_);
    analytics_->Initialize(false, false);
    // No test groups are drawn on this device: an empty set of properties
    // lets the queue go.
    analytics_->SetUserProperty({});
  }
  soundWasOn_ = SoundOn();
}

bool GameServices::SoundOn() const { return !data_ || data_->user.sound; }

void GameServices::OnLevelStart(Data& data, bool analytics) {
  inner_->OnLevelStart(data, analytics);
  levelRunning_ = true;
  levelStartTime_ = totalPlayTime_;
  levelStartFrame_ = frames_;
  if (analytics && analytics_) {
    analytics_->AddEvent(AnalyticsEvent::Type::LevelStart, {AnalyticsParam::Float("total_play_time", totalPlayTime_)});
  }
}

void GameServices::OnLevelEnd(Data& data, bool analytics) {
  inner_->OnLevelEnd(data, analytics);
  levelRunning_ = false;
  if (analytics) SendLevelEnd(AnalyticsEvent::Type::LevelEnd, {});
}

void GameServices::OnLevelFail(Data& data, bool analytics) {
  inner_->OnLevelFail(data, analytics);
  levelRunning_ = false;
  if (analytics) SendLevelEnd(AnalyticsEvent::Type::Custom, "cv_level_fail");
}

// A level that began at 30 s and frame 1800 and ends at 90 s and frame 5400 took 60 s over 3600
// frames, about 0.0167 on average. One that ends in the frame it began has no frames to divide by
// and reports 0.
void GameServices::SendLevelEnd(AnalyticsEvent::Type type, std::string_view customName) {
  if (!analytics_) return;
  const double levelTime = totalPlayTime_ - levelStartTime_;
  const std::int64_t frames = frames_ - levelStartFrame_;
  std::vector<AnalyticsParam> params = {
      AnalyticsParam::Float("level_time", levelTime),
      AnalyticsParam::Float("avg_frame_time", frames > 0 ? levelTime / static_cast<double>(frames) : 0.0),
      AnalyticsParam::Float("total_play_time", totalPlayTime_)};
  if (type == AnalyticsEvent::Type::Custom) {
    analytics_->AddEvent(customName, std::move(params));
  } else {
    analytics_->AddEvent(type, std::move(params));
  }
}

void GameServices::PlaySe(std::string_view name) {
  inner_->PlaySe(name);
  if (SoundOn()) sound_.PlaySe(name);
}

void GameServices::VibrateWeak() {
  inner_->VibrateWeak();
  vibrator_.VibrateWeak();
}

void GameServices::OnGameEvent(std::string_view type, const nlohmann::ordered_json& fields) {
  if (!SoundOn()) return;
  if (type == game_event::kStrokeReleased) {
    sound_.PlaySe(Sounds::kWhoosh);
  } else if (type == game_event::kSkillStart && fields.value("fighter", std::string()) == "player") {
    sound_.PlaySe(Sounds::kSkillStart);
  } else if (type == game_event::kHit && fields.value("victim", std::string()) == "player") {
    sound_.PlaySe(Sounds::kPlayerHit);  // over the hit's own thud: taking a hit sounds heavier
  } else if (type == game_event::kKnockOut) {
    sound_.PlaySe(Sounds::kKnockOut);
  } else if (type == game_event::kCoins) {
    sound_.PlaySe(Sounds::kCoin);
  } else if (type == game_event::kWindowOpen) {
    sound_.PlaySe(Sounds::kWindowPop);
  } else if (type == game_event::kWindowClose) {
    sound_.PlaySe(Sounds::kButtonClick);  // a window closes from its button or the back key
  } else if (type == game_event::kGrowth || type == game_event::kSkillUnlocked) {
    sound_.PlaySe(Sounds::kPurchase);
  }
}

void GameServices::OnFocus(bool focused) { sound_.SetPaused(!focused); }

void GameServices::FollowSoundSwitch() {
  const bool on = SoundOn();
  sound_.SetMuted(!on);
  // Stops only on the change from on to off, not in each silent frame.
  if (soundWasOn_ && !on) sound_.StopAll(true);
  soundWasOn_ = on;
}

// Runs every frame, so the end of the tutorial changes the track with no call of its own. While
// the sound is off it does nothing and leaves the stopping to `FollowSoundSwitch`.
void GameServices::FollowMusic() {
  if (!SoundOn() || !data_) return;
  if (!levelRunning_ || !data_->level.loop()) {
    if (sound_.BgmPlaying() && !sound_.BgmName().empty()) sound_.StopBgm(kMusicFade);
    return;
  }
  const std::string_view music = data_->level.tutorial ? Sounds::kStartMusic : Sounds::kFightMusic;
  sound_.PlayBgm(music, kMusicVolume, true, kMusicFade, kMusicFade, 0.f, true);
}

// The switch is followed before the music is chosen, and both come before the manager and then the
// device advance, so a change takes effect in the same frame.
void GameServices::ManualUpdate(double unscaledSeconds) {
  ++frames_;
  totalPlayTime_ += unscaledSeconds;
  FollowSoundSwitch();
  FollowMusic();
  sound_.ManualUpdate(static_cast<float>(unscaledSeconds));
  audio_->Advance(unscaledSeconds);
  if (analytics_) analytics_->ManualUpdate(unscaledSeconds);
}

}  // namespace drawfight

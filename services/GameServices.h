#pragma once
// The services as the shipped game plays them: the game's sound (effects by
// name, music for the start screen and the fight), vibration, and analytics
// (level events to the local analytics log), in front of another
// implementation that keeps test groups, ads and the network check.
//
// The player's sound switch (`UserData.sound`) silences everything at once:
// while it is off, plays are refused and the music stops. The music follows
// the level: the calm loop while the start-screen demonstration runs, the
// fight loop once the fight is on, none after the level has ended.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/haptics.h"
#include "services/AnalyticsWrapper.h"
#include "services/BootServices.h"
#include "services/JsonLinesAnalytics.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"

namespace drawfight {

class GameServices final : public BootServices {
 public:
  /// Names of the game's sounds under the sound folder (assets/Sounds).
  struct Sounds {
    static constexpr std::string_view kStartMusic = "BgmStart";
    static constexpr std::string_view kFightMusic = "BgmLevel";
    static constexpr std::string_view kWhoosh = "Whoosh";
    static constexpr std::string_view kSkillStart = "SkillStart";
    static constexpr std::string_view kKnockOut = "KnockOut";
    static constexpr std::string_view kPlayerHit = "DamageHeavy";
    static constexpr std::string_view kCoin = "Coin";
    static constexpr std::string_view kWindowPop = "WindowPop";
    static constexpr std::string_view kButtonClick = "ButtonClick";
    static constexpr std::string_view kPurchase = "Purchase";
  };

  /// `inner` answers everything but sound, vibration and analytics (null:
  /// the local stand-in).
  GameServices(std::shared_ptr<BootServices> inner, std::shared_ptr<host::AudioDevice> audio,
               std::shared_ptr<host::Haptics> haptics, ClipManager::Resolve resolve);
  ~GameServices() override;

  void ManualStart(Data& data, const TestGroupCallback& onTestGroupAssign) override;
  bool InterstitialReady() const override { return inner_->InterstitialReady(); }
  bool RewardedReady() const override { return inner_->RewardedReady(); }
  void LoadRewarded() override { inner_->LoadRewarded(); }
  bool BannerEnabled() const override { return inner_->BannerEnabled(); }
  void SetBannerEnabled(bool enabled) override { inner_->SetBannerEnabled(enabled); }
  host::Routine CoShowInterstitial() override { return inner_->CoShowInterstitial(); }
  void OnInterstitialAdEnd() override { inner_->OnInterstitialAdEnd(); }
  host::Routine CoShowRewarded(std::string_view placement) override { return inner_->CoShowRewarded(placement); }
  void OnRewardedAdEnd() override { inner_->OnRewardedAdEnd(); }
  bool LastAdShown() const override { return inner_->LastAdShown(); }
  bool LastRewardedReceived() const override { return inner_->LastRewardedReceived(); }
  bool AdPlaying() const override { return inner_->AdPlaying(); }
  void HideBanner() override { inner_->HideBanner(); }
  AdViewer* Viewer() override { return inner_->Viewer(); }
  bool NetworkReachable() const override { return inner_->NetworkReachable(); }
  void OnLevelStart(Data& data, bool analytics) override;
  void OnLevelEnd(Data& data, bool analytics) override;
  void OnLevelFail(Data& data, bool analytics) override;
  void PlaySe(std::string_view name) override;
  void VibrateWeak() override;

  /// Once per frame, after the game's update: `unscaledSeconds` of real time.
  void ManualUpdate(double unscaledSeconds);
  /// A game event of the trace's kinds: strokes, the player's skills, hits
  /// the player takes, knock-outs and coins have sounds of their own.
  void OnGameEvent(std::string_view type, const nlohmann::ordered_json& fields);
  /// Focus lost (false) or back (true): the sound pauses where it stands.
  void OnFocus(bool focused);

  SoundManager& Sound() { return sound_; }
  Vibrator& Vibration() { return vibrator_; }
  AnalyticsWrapper* Analytics() { return analytics_.get(); }
  BootServices& Inner() { return *inner_; }

 private:
  void FollowSoundSwitch();
  void FollowMusic();
  void SendLevelEnd(AnalyticsEvent::Type type, std::string_view customName);
  bool SoundOn() const;

  std::shared_ptr<BootServices> inner_;
  std::shared_ptr<host::AudioDevice> audio_;  ///< kept as long as the manager playing on it
  std::shared_ptr<host::Haptics> haptics_;
  SoundManager sound_;
  Vibrator vibrator_;
  std::unique_ptr<JsonLinesAnalytics> analyticsLog_;
  std::unique_ptr<AnalyticsWrapper> analytics_;
  Data* data_ = nullptr;
  bool soundWasOn_ = true;
  bool levelRunning_ = false;
  double totalPlayTime_ = 0;
  double levelStartTime_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t levelStartFrame_ = 0;
};

}  // namespace drawfight

#pragma once
// A built-in player for headless runs: it looks at the fighters, picks one of
// the owned skills, presses on the marker of a limb that skill is drawn
// from, drags the skill's stroke the way a finger would and lets go. It
// plays through the real pointer path: its events go into the frame loop
// like the platform's. Its choices come from a generator of its own (the
// player's hand, not the game's dice), so a recording of its strokes played
// back without it gives the same game.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "frame/LevelRig.h"
#include "records/Data.h"
#include "engine/core/frame_loop.h"
#include "platform/input.h"
#include "engine/core/random.h"
#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillData.h"

namespace drawfight {

/// Whether a fighter moving along the fighting line from `from` to `to`
/// (world units, either way) has ground under it the whole way: a move over a
/// gap falls into it even if it would end on the far side.
bool GroundAllTheWay(const std::vector<StrokeCapture::GroundRay>& grounds, float from, float to);

class Autoplayer {
 public:
  explicit Autoplayer(std::uint64_t seed);

  /// Called before every frame: queues this frame's pointer events.
  void BeforeFrame(Data& data, host::FrameLoop& loop);

 private:
  struct Plan {
    std::shared_ptr<SkillData> skill;
    std::vector<glm::vec2> corners;  // world units, forward = +x, from (0, 0)
  };
  bool Ready(const Data& data) const;
  /// The opponent has just begun an attack close by.
  bool ShouldDodge(const Data& data) const;
  /// The skills worth drawing at this distance from the opponent, best first.
  std::vector<Plan> Choose(const Data& data, float distance, bool dodge);
  /// A plan that draws one of the skill's own templates.
  Plan Shaped(const Player& player, const std::shared_ptr<SkillData>& skill);
  void StartStroke(Data& data, bool dodge);
  /// Whether the plan's move, with the slide after it, stays over ground the
  /// whole way; runs and jumps back are shortened until they do.
  static bool KeepOnGround(const std::vector<StrokeCapture::GroundRay>& grounds, float x, float forward, Plan& plan);
  /// Buys growth levels while the coins last, straight on the record (for
  /// an interface without controls).
  void SpendCoins(Data& data) const;
  /// While an advertisement is up: watches it and presses its close button
  /// (or the emergency button) as the network's habits say. True while one is up.
  bool WatchAd(Data& data);
  /// On the start screen: now and then pays for a growth level it cannot
  /// afford with a rewarded advertisement, as the growth panel offers.
  void TakeRewardedOffer(Data& data);

  /// The control to press now, as a player would: on the start screen the
  /// growth button of the cheaper affordable stat; in the reward window the
  /// get button, else the next button. None when there is nothing to press.
  std::optional<std::string_view> NextControl(const Data& data) const;
  /// Queues a press and release on a control (a tap: down, then up a frame later).
  bool Tap(const Data& data, std::string_view control);

  host::Random _random;
  HumanStrokeGenerator _generator;
  std::vector<host::PointerEvent> _stroke;  // the remaining events, one per frame
  size_t _next = 0;
  int _wait = 0;  // frames before the next stroke may start
  int _startScreenFrames = 0;  // frames the level's start screen has been up
  std::uint64_t _dodged = 0;     // the opponent's attack last jumped away from (its routine's serial)
  bool _spent = false;           // this level's end has been seen
  // Advertisements: the player's own dice for them (its strokes stay the
  // same whatever the ads do), and how it is watching the one on screen.
  host::Random _adRandom;
  bool _adPlanned = false;   // the advertisement on screen has its plan
  float _closeAt = -1;       // seconds into a rewarded clip to close it early; < 0: watch to the end
  float _sinceDone = 0;      // seconds since its close could be pressed
  float _sinceEmergency = 0; // seconds the emergency button has been up
  int _tapRest = 0;              // frames to let the interface answer a tap
};

}  // namespace drawfight

#include "tests/frame/game_fixture.h"

#include <chrono>

#include "app/GameParts.h"
#include "platform/log.h"
#include "progression/save_data_util.h"
#include "progression/user_data.h"
#include "stroke/SkillLibrary.h"

namespace drawfight::testing {

namespace {
// Screen pixels of the start screen's tap: above the fighters, clear of the
// buttons in the corners.
constexpr glm::vec2 kTapPoint{360.f, 1000.f};
}  // namespace

GameFixture::~GameFixture() {
  session.reset();
}

void GameFixture::Boot(GameOptions options) {
  options.dataDir = dir.Path().string();
  session = BootGame(*context, options, app::WholeGame());
  session->Events().Listen([this](const StampedEvent& e) { events.push_back(e); });
}

void GameFixture::Frame() {
  session->BeforeFrame(loop);
  loop.RunFrame();
  session->AfterFrame();
}

bool GameFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (done()) return true;
  }
  return false;
}

void GameFixture::RunUntilPlaying() {
  // The start screen's preview waits for the first touch. Every press
  // starts a stroke from the nearest marker, so the tap also makes the
  // player perform a skill; free play begins once that is over.
  ASSERT_TRUE(RunUntil([this] { return D().level.root && D().level.loop() && D().level.tutorial; }, 600));
  Frame();
  loop.QueuePointerEvent(host::PointerEvent{host::PointerEvent::Kind::Down, kTapPoint.x, kTapPoint.y});
  Frame();
  loop.QueuePointerEvent(host::PointerEvent{host::PointerEvent::Kind::Up, kTapPoint.x, kTapPoint.y});
  ASSERT_TRUE(RunUntil(
      [this] {
        const LevelData& level = D().level;
        return level.root && level.loop() && !level.tutorial && level.player && level.enemy &&
               !level.player->coSkill;
      },
      600));
}

AttackData GameFixture::Hit(Character& from, Character& to, double ageSeconds) {
  AttackData attack;
  attack.startAt = context->Wall().Now() -
                   std::chrono::duration_cast<host::WallClock::TimePoint::duration>(std::chrono::duration<double>(ageSeconds));
  attack.fromCharacter = &from;
  attack.toCharacter = &to;
  attack.fromHit = from.rig->BoneObject(host::HumanBone::RightHand);
  attack.toHit = to.rig->BoneObject(host::HumanBone::Hips);
  attack.skill = ThePlayer().skill->GetSkill("ためパンチ");
  attack.damage = 1.f;
  return attack;
}

std::vector<StampedEvent> GameFixture::EventsOf(std::string_view type) const {
  std::vector<StampedEvent> found;
  for (const StampedEvent& e : events) {
    if (e.type == type) found.push_back(e);
  }
  return found;
}

std::string GameFixture::SavedText() const {
  host::ScopedExpectErrors missingIsFine;
  return progression::SaveDataUtil::Load(progression::UserData::kSavePath).value_or(std::string());
}

}  // namespace drawfight::testing

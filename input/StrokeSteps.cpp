/*
 * Carries a finger stroke from the frame's input flags to the player's point lists, and reports
 * what it was recognised as. The press records the chosen marker, its bone type and a screen
 * offset in LevelData; the hold and the release read them there, and a missing marker makes both
 * leave the stroke alone. Recognition is a separate call for after a release: it looks up the
 * search points in the library and sends the outcome through the Report overloads.
 */
#include "input/StrokeSteps.h"

#include <cmath>

#include "records/GameData.h"
#include "records/InputData.h"
#include "records/LevelData.h"
#include "records/GameEvents.h"
#include "platform/log.h"
#include "stroke/PlayerSkillUi.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

StrokeBuffers Buffers(LevelData& level) {
  return {level.worldInputs, level.worldResampleInputs, level.inputLength, level.resampleProgress};
}

void ClearMarkers(const StrokeFighter& player) {
  // An entry can be empty, so each is tested before use.
  for (const host::Ref<PlayerSkillUi>& marker : player.SkillUis()) {
    if (marker) marker->pointerDown = false;
  }
}

}  // namespace

void StrokeSteps::JustPointerDown(LevelData& level, const InputData& input, StrokeFighter& player) {
  util::TimeUtil::SetTimeScale(kDrawTimeScale);
  StrokeCapture::Press(Buffers(level));
  player.AbandonSkill();

  const glm::vec3 pointer = input.pointerPosition;
  const std::vector<host::Ref<PlayerSkillUi>> markers = player.SkillUis();
  // This must come before the new marker is flagged below, or it would clear that flag as well.
  ClearMarkers(player);  // a second press replaces the first one's marker
  PlayerSkillUi* marker = PlayerSkillUi::Nearest(markers, glm::vec2(pointer));
  // Written even when no marker was found, so that a marker from an earlier press cannot keep the
  // hold and release steps going.
  level.justPointerDownPlayerSkillUi = marker;
  level.justPointerDownBoneType = marker ? marker->boneType : BoneType::None;
  // Makes the stroke start at the marker, not under the finger: marker (300, 400) and finger (290,
  // 380) give (10, 20), so a finger later at (350, 500) draws at (360, 520).
  level.justPointerDownScreenOffset = marker ? marker->ScreenPosition() - pointer : glm::vec3(0.f);
  if (marker) {
    marker->pointerDown = true;
  } else {
    host::Log::Warning("[Player.JustPointerDown] no skill marker to start a stroke from; the stroke is not drawn");
  }
  // Cleared with or without a marker, so the previous stroke's points do not linger.
  player.SkillInputs().clear();
  player.SkillSearchInputs().clear();
}

void StrokeSteps::PointerDown(LevelData& level, const InputData& input, StrokeFighter& player,
                              const ScreenView& view, const std::vector<StrokeCapture::GroundRay>& grounds) {
  if (!level.justPointerDownPlayerSkillUi) return;
  const glm::vec3 screen = input.pointerPosition + level.justPointerDownScreenOffset;
  const host::Ray ray = view.ScreenRay(glm::vec2(screen));
  StrokeCapture::Hold(Buffers(level), ray.origin, ray.direction, grounds);
  // Hold comes first because the line is drawn from the resampled list it works on.
  player.ShowSkillLine(level.worldResampleInputs, level.justPointerDownBoneType);
}

bool StrokeSteps::JustPointerUp(LevelData& level, StrokeFighter& player) {
  // Restored ahead of the early returns, since the press slows time even when it finds no marker;
  // an ignored release must still end the slow motion.
  util::TimeUtil::SetTimeScale(1.f);
  // A finger that went down before this level started has no marker here:
  // its release ends nothing.
  if (!level.justPointerDownPlayerSkillUi) return false;
  if (!player.CanAct()) return false;
  // Turn before Direction is read: the search points are mirrored by it, so a point at x = -3
  // becomes 3 for a fighter facing -x.
  player.FaceOpponent();
  StrokeCapture::Release(level.worldResampleInputs, player.Direction(), player.SkillInputs(),
                         player.SkillSearchInputs());
  ClearMarkers(player);
  return true;
}

bool StrokeSteps::Run(LevelData& level, const InputData& input, StrokeFighter& player, const ScreenView& view,
                      const std::vector<StrokeCapture::GroundRay>& grounds) {
  // A tap that goes down and up within one frame leaves pointerDown false, so press and release
  // run with no hold between them.
  if (input.justPointerDown) JustPointerDown(level, input, player);
  if (input.pointerDown) PointerDown(level, input, player, view, grounds);
  return input.justPointerUp && JustPointerUp(level, player);
}

Recognition StrokeSteps::Recognize(const GameData& game, SkillLibrary& library,
                                   const std::vector<glm::vec3>& skillSearchInputs, BoneType boneType) {
  Recognition result;
  result.skill = library.GetSkill(skillSearchInputs, boneType);
  result.templateNumber = library.TemplateNumber(result.skill.get());
  // Reported even when no skill was found.
  Report(game, result, boneType, skillSearchInputs.size());
  return result;
}

void StrokeSteps::Report(const GameData& game, const Recognition& recognition, BoneType boneType,
                         std::size_t points) {
  StrokeReleased report;
  report.boneType = boneType;
  report.points = points;
  // Without a skill the report keeps its default key, number and score, but still tells the bone
  // type and point count.
  if (recognition.skill) {
    report.key = recognition.skill->animationName;
    report.templateNumber = recognition.templateNumber;
    report.score = recognition.skill->score;
  }
  Report(game, report);
}

void StrokeSteps::Report(const GameData& game, const StrokeReleased& report) {
  // The sink replaces the log, so a stroke is reported once, not in both places.
  if (game.events) {
    game.Emit(game_event::kStrokeReleased, report.ToEventFields());
    return;
  }
  host::Log::Info(report.ToLogLine());
}

}  // namespace drawfight

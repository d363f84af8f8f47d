/*
 * Finds water entries by testing each frame which fighter bones lie inside the box. Update
 * compares them with the previous frame's set and sends new ones through OnTriggerEnter to the
 * handler that StartLevel installs, which makes the splash. Until StartLevel has stored the
 * record, Update does nothing.
 */
#include "stage/LevelStargeWater.h"

#include <algorithm>

#include "fighters/Character.h"
#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "services/BootServices.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "stage/LiveRecord.h"

namespace drawfight {

void LevelStargeWater::StartLevel(Data& data) {
  data_ = LiveRecord(data);
  onTriggerEnter = [this](host::SceneObject& other) {
    // Looked up at each call, so a replaced record gives no splash.
    if (Data* record = data_.Get()) Splash(*record, other);
  };
}

void LevelStargeWater::OnTriggerEnter(host::SceneObject& other) {
  if (onTriggerEnter) onTriggerEnter(other);
}

void LevelStargeWater::Splash(Data& data, host::SceneObject& other) {
  if (host::SceneObject* effect = LevelUtil::GetEffect(kSplashEffect, &Object(), kSplashSeconds, data)) {
    effect->SetPosition(other.Position() + glm::vec3(0, kSplashRaise, 0));
  }
  const Character* fighter = other.GetComponentInParent<Character>();
  // Null is stored like a fighter, so colliders without one share a single sound. The entry is
  // made even with sound off, so switching it on later doesn't bring that sound back.
  if (std::find(characters.begin(), characters.end(), fighter) != characters.end()) return;
  characters.push_back(fighter);
  if (data.user.sound) LevelUtil::Wiring().services->PlaySe(kSplashSound);
}

void LevelStargeWater::Update() {
  const Data* data = data_.Get();
  if (!data) return;
  const host::BoxCollider* box = Object().GetComponent<host::BoxCollider>();
  if (!box) return;
  std::vector<Character*> fighters;
  if (Player* p = data->level.player.Get()) fighters.push_back(p);
  for (const host::Ref<Enemy>& e : data->level.enemies) {
    if (Enemy* enemy = e.Get()) fighters.push_back(enemy);
  }
  // Built afresh each frame: a bone that left, or whose fighter was inactive, counts as new on its
  // return.
  std::set<const host::SceneObject*> now;
  std::vector<host::SceneObject*> entered;
  for (Character* fighter : fighters) {
    if (!fighter->rig || !fighter->Object().ActiveInHierarchy()) continue;
    for (const RigJoint& joint : fighter->rig->Joints()) {
      host::SceneObject* bone = joint.object.Get();
      if (!bone || !bone->ActiveInHierarchy() || !box->Contains(bone->Position())) continue;
      now.insert(bone);
      if (!inside_.count(bone)) entered.push_back(bone);
    }
  }
  inside_ = std::move(now);
  for (host::SceneObject* bone : entered) OnTriggerEnter(*bone);
}

}  // namespace drawfight

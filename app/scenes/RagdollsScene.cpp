// "ragdolls": two fighters of different families trading punches on a slab:
// their puppets follow the animated bodies through driven joints and collide;
// every 11 s the enemy is knocked out for 3 s and falls limp.
#include <cfloat>
#include <numbers>

#include "app/DeveloperScenes.h"
#include "engine/anim/animator_component.h"
#include "engine/render/mesh_renderer.h"
#include "platform/physics.h"
#include "engine/render/scene_render.h"
#include "progression/user_data.h"
#include "ragdoll/RagdollSandbox.h"

namespace {

using host::SceneObject;

// Replays its fighter's attack whenever the last one has finished, each
// fighter with its own moves, the puppet at full drive like during a skill.
// A fighter with a knock-out time goes limp then (spring 0, follow off) and
// gets up again three seconds later, over and over.
class SparringLoop : public host::Component {
 public:
  host::Ref<drawfight::ActiveRagdoll> ragdoll;
  std::vector<std::string> moves;
  float pause = 0.3f;      ///< seconds of idle between moves
  float knockOutAt = 0.f;  ///< seconds into each round; 0: never
  void Update() override {
    host::AnimatorComponent* animator = ragdoll ? ragdoll->humanoid.Get() : nullptr;
    if (!animator || moves.empty()) return;
    const float dt = host::HostContext::Current().time.deltaTime;
    round_ += dt;
    if (knockOutAt > 0.f && round_ >= knockOutAt) {
      if (ragdoll->Enabled()) {
        // The knock-out: the body goes down, the puppet falls limp after it.
        animator->CrossFadeInFixedTime("Garro_RPG_Fighter_Hit_Knockdown_edit", 0.1f);
        ragdoll->SetRotationSpring(0.f);
        ragdoll->SetEnabled(false);
      }
      if (round_ < knockOutAt + 3.f) return;
      ragdoll->SetRotationSpring(50000.f);
      ragdoll->SetEnabled(true);
      round_ = 0.f;
    }
    waited_ += dt;
    const bool finished = animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f || !started_;
    if (!finished || waited_ < pause) return;
    animator->CrossFadeInFixedTime(moves[next_ % moves.size()], 0.1f);
    ++next_;
    waited_ = 0.f;
    started_ = true;
  }

 private:
  size_t next_ = 0;
  float waited_ = 0.f;
  float round_ = 0.f;
  bool started_ = false;
};

void BuildRagdolls(host::HostContext& context) {
  drawfight::RagdollSandbox sandbox(context);
  context.physics->SetAutoSimulation(true);  // stepped at the fixed rate
  SceneObject& groundLook = sandbox.Ground().CreateChild("Mesh");
  groundLook.SetLocalScale({60.f, 1.f, 40.f});
  groundLook.AddComponent<host::MeshRenderer>().MaterialInstance().color = {0.55f, 0.6f, 0.66f, 1.f};

  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.ambient = {0.5f, 0.52f, 0.58f};
  SceneObject& sun = world.CreateChild("Sun");
  sun.SetRotation(glm::quatLookAtRH(glm::normalize(glm::vec3(-0.4f, -1.0f, -0.5f)), {0, 1, 0}) *
                  glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.color = {1.0f, 0.96f, 0.9f};
  light.shadowRadius = 5.0f;
  SceneObject& cameraObject = world.CreateChild("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = {0.74f, 0.84f, 0.95f, 1.0f};
  camera.fieldOfView = 40.f;
  host::Camera look;
  look.LookAt({0.0f, 1.6f, 8.5f}, {0.0f, 0.9f, 0.0f});
  cameraObject.SetPosition(look.position);
  cameraObject.SetRotation(look.rotation);

  progression::UserData user;
  user.physicsVersion = "Manual";
  const struct {
    const char* model;
    float x;
    int direction;
    std::vector<std::string> moves;
    float knockOutAt;
  } fighters[] = {{"Players/Player_Garro", -0.75f, 1, {"連続パンチ", "アッパー", "ダブルパンチ"}, 0.f},
                  {"Enemies/Enemy_Athletic", 0.75f, -1, {"ダブルパンチ", "ためパンチ", "連続パンチ"}, 8.f}};
  for (const auto& f : fighters) {
    drawfight::SandboxFighter fighter = sandbox.Spawn(f.model, f.x, f.direction, user);
    if (!fighter.ragdoll) continue;
    fighter->SetRotationForce(FLT_MAX);  // the drive of a skill in "Manual" mode
    fighter->SetSolverIterations(16);
    auto& loop = fighter.root->AddComponent<SparringLoop>();
    loop.ragdoll = fighter.ragdoll;
    loop.moves = f.moves;
    loop.knockOutAt = f.knockOutAt;
  }
}

const app::DeveloperSceneRegistrar kRagdolls{"ragdolls", "two fighters of different families sparring as active ragdolls",
                                             &BuildRagdolls};

}  // namespace

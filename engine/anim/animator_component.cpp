// The "Animator" component and the frame's animation pass.
#include "engine/anim/animator_component.h"

#include <cmath>

#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

// ---------------------------------------------------------------- AnimatorPass

AnimatorPass& AnimatorPass::Of(HostContext& context) {
  // The pass is created on first use and its hook added at the same moment, so a context does not
  // advance its animators twice per frame.
  if (!context.animators) {
    context.animators.reset(new AnimatorPass(context));
    AnimatorPass* pass = context.animators.get();  // the context owns both the pass and the hook
    context.hooks.afterUpdate.push_back([pass](float scaledSeconds) { pass->Advance(scaledSeconds); });
  }
  return *context.animators;
}

void AnimatorPass::Add(AnimatorComponent& animator) { _animators.emplace_back(&animator); }

// Compacts the list while walking it: live handles move down over deleted ones, so [A, deleted, C]
// becomes [A, C] and the order is kept. The write index never passes the read index.
void AnimatorPass::Advance(float scaledSeconds) {
  std::size_t kept = 0;
  // By index: an animator's advance never adds animators, but keep it cheap and safe.
  for (std::size_t i = 0; i < _animators.size(); ++i) {
    AnimatorComponent* animator = _animators[i].Get();
    if (!animator) continue;  // deleted: dropped below
    _animators[kept++] = _animators[i];
    // Inactive animators stay in the list and resume once they are enabled again.
    if (animator->IsActiveAndEnabled()) animator->Advance(scaledSeconds);
  }
  _animators.resize(kept);
}

std::shared_ptr<const AnimatorController> AnimatorPass::Controller(const std::string& path) {
  // Animators naming the same path share one loaded controller.
  for (const auto& [loadedPath, controller] : _controllers)
    if (loadedPath == path) return controller;
  const Resources& resources = _context.resources;
  auto controller = AnimatorController::Load(
      path, [&resources](const std::string& clipPath) { return resources.LoadText(clipPath); });
  _controllers.emplace_back(path, controller);  // a failure is remembered too: logged once
  return controller;
}

// ---------------------------------------------------------------- AnimatorComponent

void AnimatorComponent::Awake() {
  if (applyRootMotion) {
    Log::Warning(Format("[Animator.Awake] {0}: root motion is not supported; the game moves the body",
                        Object().Name()));
    applyRootMotion = false;
  }
  AnimatorPass::Of(HostContext::Current()).Add(*this);
  // The registered template values reach the player here, once, before the first frame.
  _player.speed = _templateSpeed;
  _player.mirror = _templateMirror;
  _player.alwaysAnimate = alwaysAnimate;
  EnsureController();
  EnsureBones();
}

void AnimatorComponent::OnEnable() {
  EnsureController();
  // EnsureController does nothing when the path is unchanged, so the rewind to the initial state
  // has to be asked for separately.
  _player.Rebind();
}

void AnimatorComponent::SetController(std::string path) {
  controller = std::move(path);
  // Setting the path that is already loaded changes nothing; the playing state carries on.
  EnsureController();
}

void AnimatorComponent::EnsureController() {
  // The flag marks that a first attempt was made, since the two paths may already be equal before
  // it. A failed path is not tried again until the path changes.
  if (_controllerTried && controller == _loadedController) return;
  _controllerTried = true;
  _loadedController = controller;
  if (controller.empty()) {
    _player.SetController(nullptr);
    return;
  }
  _player.SetController(AnimatorPass::Of(HostContext::Current()).Controller(controller));
}

void AnimatorComponent::SetAvatar(HumanoidAvatar* map) {
  avatar = map;
  BindBones(map);
}

void AnimatorComponent::EnsureBones() {
  // Cheap enough to run each frame; bones are looked up again when the avatar differs from the one
  // last bound.
  if (_bonesBound && _boundAvatar.Get() == avatar.Get()) return;
  BindBones(avatar.Get());
}

void AnimatorComponent::BindBones(HumanoidAvatar* map) {
  _bonesBound = true;
  // Remembers the avatar as requested, before the fallback to this object's own component.
  // Otherwise a null avatar would never match in EnsureBones and would be bound again every frame.
  _boundAvatar = map;
  if (!map) map = Object().GetComponent<HumanoidAvatar>();
  // Clears old bindings first, so bones absent from the new map are left alone instead of still
  // being driven.
  _bones = {};
  _hipsRestPosition = {0.f, 1.f, 0.f};
  if (!map) return;
  // An avatar of this body names its own bones; one of another body (the
  // puppet's) is a map of paths that this body's copy of the hierarchy shares.
  const SceneObject& mapObject = map->Object();
  const bool ownBody = &mapObject == &Object() || mapObject.IsDescendantOf(&Object());
  const SceneObject& base = ownBody ? mapObject : Object();
  // A map with fewer entries than the skeleton leaves the remaining bones unbound.
  const int count = std::min<int>(kHumanBoneCount, static_cast<int>(map->bones.size()));
  for (int id = 0; id < count; ++id) {
    const std::string& path = map->bones[id];
    SceneObject* bone = path.empty() ? nullptr : base.FindPath(path);
    // An empty path means the bone is not mapped and is skipped quietly; a path that leads nowhere
    // is worth a warning.
    if (!path.empty() && !bone)
      Log::Warning(Format("[Animator.BindBones] {0}: no bone object at {1}", Object().Name(), path));
    if (!bone) continue;
    // The rotation a bone has at binding becomes the rest that WritePose builds on.
    _bones[id] = {bone, bone->LocalRotation()};
    if (id == static_cast<int>(HumanBone::Hips)) _hipsRestPosition = bone->LocalPosition();
  }
}

SceneObject* AnimatorComponent::GetBoneTransform(HumanBone bone) const {
  const int id = static_cast<int>(bone);
  // Values outside the bone table give null, as does a bone that was not bound.
  if (id < 0 || id >= kHumanBoneCount) return nullptr;
  return _bones[id].object.Get();
}

void AnimatorComponent::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Picks up a controller path changed since the last frame, so the state name is looked up in the
  // right controller.
  EnsureController();
  _player.Play(stateName, layer, normalizedTime);
}

void AnimatorComponent::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                             float normalizedTimeOffset) {
  EnsureController();
  _player.CrossFadeInFixedTime(stateName, seconds, layer, normalizedTimeOffset);
}

AnimatorStateInfo AnimatorComponent::GetCurrentAnimatorStateInfo(int layer) const {
  return _player.GetCurrentAnimatorStateInfo(layer);
}

AnimatorStateInfo AnimatorComponent::GetNextAnimatorStateInfo(int layer) const {
  return _player.GetNextAnimatorStateInfo(layer);
}

bool AnimatorComponent::IsInTransition(int layer) const { return _player.IsInTransition(layer); }

float AnimatorComponent::StateNormalizedTime(int layer) const {
  return GetCurrentAnimatorStateInfo(layer).normalizedTime;
}

float AnimatorComponent::StateLength(int layer) const { return GetCurrentAnimatorStateInfo(layer).length; }

// Brings controller and bones up to date first, then advances time, samples and writes, so the
// pose shown already includes this frame's step.
void AnimatorComponent::Advance(float scaledSeconds) {
  EnsureController();
  EnsureBones();
  // Without this return, EvaluateInto would deliver the rest pose and overwrite the bones.
  if (!_player.controller()) return;  // nothing to play: the bones keep what they have
  _player.Update(scaledSeconds);
  _player.EvaluateInto(_pose);
  WritePose();
}

void AnimatorComponent::WritePose() {
  for (int id = 0; id < kHumanBoneCount; ++id) {
    SceneObject* bone = _bones[id].object.Get();
    // The pose rotation is applied on top of the bone's own rest, so an identity rotation leaves
    // the bone at rest.
    if (bone) bone->SetLocalRotation(_bones[id].restRotation * _pose.rotations[id]);
  }
  // The hips move by the pose's offset from the standard rest height of 1, which suits bodies with
  // another hip height: a rest of 0.9 and a pose at 0.8 give 0.7.
  if (SceneObject* hips = _bones[static_cast<int>(HumanBone::Hips)].object.Get())
    hips->SetLocalPosition(_hipsRestPosition + (_pose.hipsPosition - glm::vec3(0.f, 1.f, 0.f)));
}

void AnimatorComponent::Register(ComponentRegistry& registry) {
  // "speed" and "mirror" fill the template fields, which Awake copies to the player.
  registry.Register<AnimatorComponent>("Animator")
      .Field("controller", &AnimatorComponent::controller)
      .Field("avatar", &AnimatorComponent::avatar)
      .Field("applyRootMotion", &AnimatorComponent::applyRootMotion)
      .Field("speed", &AnimatorComponent::_templateSpeed)
      .Field("alwaysAnimate", &AnimatorComponent::alwaysAnimate)
      .Field("mirror", &AnimatorComponent::_templateMirror);
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
  HumanoidAvatar::Register(registry);
  AnimatorComponent::Register(registry);
}

}  // namespace host

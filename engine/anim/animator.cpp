// The animator: one playing state, at most one cross-fade, sampled on demand.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

// Plays one controller's states: _current is the playing state and _next the incoming one while a
// cross-fade runs. Play and CrossFadeInFixedTime choose states, Update moves their clocks and
// finishes the fade, and EvaluateInto samples the clips without changing anything. Both slots
// point into the controller's own state list, so _controller must stay held for as long as they
// are set, and a change of controller has to reset them.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // The old state pointers belong to the previous controller, so they are replaced before anything
  // can read them.
  Rebind();
}

void Animator::Rebind() {
  _current = {_controller ? &_controller->initialState() : nullptr, 0.f};
  _next = {};
  _frozenFrom.reset();
  _fadeDuration = _fadeElapsed = 0.f;
}

const AnimatorState* Animator::ResolveState(std::string_view name, int layer, const char* operation) const {
  if (layer != 0) {
    Log::Error(Format("[Animator.{0}] layer {1} does not exist (only the base layer 0)", operation, layer));
    return nullptr;
  }
  if (!_controller) {
    Log::Error(Format("[Animator.{0}] no controller; call SetController first", operation));
    return nullptr;
  }
  const AnimatorState* state = _controller->FindState(name);
  if (!state) Log::Error(Format("[Animator.{0}] {1} has no state {2}", operation, _controller->name(), name));
  return state;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const AnimatorState* state = ResolveState(stateName, layer, "Play");
  if (!state) return;
  const float start = std::isfinite(normalizedTime) ? normalizedTime : 0.f;
  // Converts a fraction of the clip to seconds: 0.5 in a 2 s clip starts at 1 s.
  _current = {state, start * state->clip->length};
  _next = {};
  _frozenFrom.reset();
  _fadeDuration = _fadeElapsed = 0.f;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
  const AnimatorState* state = ResolveState(stateName, layer, "CrossFadeInFixedTime");
  if (!state) return;
  // The negated comparison also sends a NaN duration to Play.
  if (!(seconds > 0.f) || !_current.state) {
    Play(stateName, layer, normalizedTimeOffset);
    return;
  }
  if (_next.state) {
    // Interrupting a fade: hold what is on screen now and fade from that.
    Pose shown;
    const bool wasMirrored = mirror;
    // EvaluateInto mirrors its final result, and the frozen pose will pass through it again; with
    // mirroring left on here, the pose would be flipped twice.
    mirror = false;
    EvaluateInto(shown);
    mirror = wasMirrored;
    _frozenFrom = shown;
    // The interrupted fade's target becomes the reported current state, though the frozen pose is
    // what the new fade blends from.
    _current = _next;
  }
  const float offset = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.f;
  _next = {state, offset * state->clip->length};
  _fadeDuration = seconds;
  _fadeElapsed = 0.f;
}

void Animator::Update(float scaledDeltaSeconds) {
  if (!(scaledDeltaSeconds > 0.f) || !std::isfinite(scaledDeltaSeconds) || !_current.state) return;
  const float step = scaledDeltaSeconds * speed;
  _current.seconds += step * _current.state->speed;
  if (!_next.state) return;
  _next.seconds += step * _next.state->speed;
  // The fade runs on animator time without the state's own speed, and the absolute value lets it
  // finish even when the animator's speed is negative.
  _fadeElapsed += std::abs(step);
  if (_fadeElapsed >= _fadeDuration) {
    // The incoming state keeps the seconds it has already played, so its motion continues without
    // a jump.
    _current = _next;
    _next = {};
    _frozenFrom.reset();
    _fadeDuration = _fadeElapsed = 0.f;
  }
}

float Animator::TransitionWeight() const {
  if (!_next.state || !(_fadeDuration > 0.f)) return 0.f;
  return std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && _next.state != nullptr; }

AnimatorStateInfo Animator::InfoOf(const Playing& playing) {
  AnimatorStateInfo info;
  if (!playing.state) return info;
  const AnimationClip& clip = *playing.state->clip;
  info.length = clip.length;
  // Time is not wrapped here: 5 s into a 2 s clip gives 2.5, two full loops and a half.
  info.normalizedTime = playing.seconds / clip.length;
  info.speed = playing.state->speed;
  info.loop = clip.loop;
  info.name = playing.state->name;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  return layer == 0 ? InfoOf(_current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  return layer == 0 ? InfoOf(_next) : AnimatorStateInfo{};
}

void Animator::EvaluateInto(Pose& out) const {
  if (!_current.state) {
    out = Pose();
    return;
  }
  if (_next.state) {
    Pose from;
    if (_frozenFrom) from = *_frozenFrom;
    else _current.state->clip->SampleInto(_current.seconds, from);
    Pose to;
    _next.state->clip->SampleInto(_next.seconds, to);
    out = BlendPoses(from, to, TransitionWeight());
  } else {
    _current.state->clip->SampleInto(_current.seconds, out);
  }
  // Mirroring comes after the blend, so both sides of a cross-fade are flipped together.
  if (mirror) out = MirrorPose(out);
}

Pose Animator::Evaluate() const {
  Pose pose;
  EvaluateInto(pose);
  return pose;
}

}  // namespace host

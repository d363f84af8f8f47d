#pragma once
// A humanoid drawn from simple shapes, played by an animator: the bone objects
// of host/humanoid.h in their rest pose, a capsule along every limb, a head
// with a dot where the face is, and a HumanoidAvatar and an "Animator" on the
// body root. Developer scenes and the animation tools show the clips on it;
// left limbs, right limbs and the trunk have their own colours, so a strike
// shows which side it is done with.
#include <string>

#include <glm/vec4.hpp>

#include "engine/anim/animator_component.h"
#include "engine/core/scene.h"

namespace host {

struct HumanoidFigureLook {
  glm::vec4 left{0.30f, 0.55f, 1.0f, 1.0f};     ///< left arm and leg
  glm::vec4 right{1.0f, 0.55f, 0.15f, 1.0f};    ///< right arm and leg
  glm::vec4 middle{0.85f, 0.85f, 0.85f, 1.0f};  ///< trunk, neck, pelvis and collar bones
  glm::vec4 face{0.9f, 0.1f, 0.1f, 1.0f};       ///< the dot in front of the head
};

/// Builds the figure as a child "Body" of `parent` (which the caller places
/// and turns; the figure faces its parent's +z, soles at y = 0) and returns
/// its animator, already playing `controller`'s initial state. Needs the
/// render and animation components of the current context.
AnimatorComponent& BuildHumanoidFigure(SceneObject& parent, const std::string& controller,
                                       const HumanoidFigureLook& look = {});

}  // namespace host

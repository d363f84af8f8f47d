#pragma once
// The arithmetic of one drawn stroke, apart from the scene: the finger's ray
// is put on the fighting plane z = 0, lifted above the ground, collected and
// resampled every 0.1 world units; on release the stroke becomes point lists
// relative to its first point. The level's stroke steps own one of these and
// feed it the camera ray and the stage's grounds.
#include <cstddef>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "stroke/LineUtil.h"

namespace drawfight {

/// The lists one stroke is kept in: the level record's, or a capture's own.
struct StrokeBuffers {
  std::vector<glm::vec3>& worldInputs;          ///< raw points, one per held frame
  std::vector<glm::vec3>& worldResampleInputs;  ///< the raw stroke resampled every kResampleDistance
  float& inputLength;                           ///< raw length since it last passed kInputLengthWrap
  LineUtil::ResampleProgress& resampleProgress; ///< how far worldInputs is resampled
};

/// One stroke from press to release. Game thread only. The static forms work
/// on lists kept elsewhere (the level record); an instance keeps its own.
class StrokeCapture {
 public:
  /// Spacing of the resampled stroke, world units.
  static constexpr float kResampleDistance = 0.1f;
  /// `inputLength` restarts from 0 once it passes this, world units.
  static constexpr float kInputLengthWrap = 0.25f;
  /// Height above a ground that a point below it is lifted to, world units.
  static constexpr float kGroundClearance = 0.1f;
  /// Height above the point from which the ground rays start, world units.
  static constexpr float kGroundRayHeight = 1000.f;
  /// Most raw points and most resampled points one stroke keeps. At one raw
  /// point per frame this is over a minute of drawing; a longer press keeps
  /// its first part.
  static constexpr std::size_t kMaxPoints = 4096;

  /// One ground collider: the y of the hit of a ray cast straight down from
  /// `origin` with unlimited length, or none when it misses.
  using GroundRay = std::function<std::optional<float>(const glm::vec3& origin)>;

  StrokeCapture();

  /// The press on `stroke`: clears both lists and restarts the length.
  static void Press(StrokeBuffers stroke);
  /// One held frame on `stroke` (see the member Hold).
  static bool Hold(StrokeBuffers stroke, const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                   const std::vector<GroundRay>& grounds);
  /// The same for a point already on the plane (see the member HoldPoint).
  static bool HoldPoint(StrokeBuffers stroke, const glm::vec3& planePoint, const std::vector<GroundRay>& grounds);
  /// The release of a stroke resampled as `worldResampleInputs` (see the member Release).
  static void Release(const std::vector<glm::vec3>& worldResampleInputs, float direction,
                      std::vector<glm::vec3>& skillInputs, std::vector<glm::vec3>& skillSearchInputs);

  /// The press: clears the stroke and restarts `inputLength`.
  void Press();

  /// One frame of holding: the finger's ray (world space, from the camera
  /// through the screen point) meets the plane z = 0, the point is lifted
  /// above `grounds` and appended, and the resampled stroke grows with it
  /// (the same points as resampling the whole raw stroke again).
  /// Returns false when the frame adds nothing: the ray misses the plane or
  /// gives a non-finite point (logged as an error), or the stroke is full
  /// (logged once per stroke).
  bool Hold(const glm::vec3& rayOrigin, const glm::vec3& rayDirection, const std::vector<GroundRay>& grounds);

  /// The same for a point already on the plane (lifting still applies).
  bool HoldPoint(const glm::vec3& planePoint, const std::vector<GroundRay>& grounds);

  /// The release: `skillInputs` gets the resampled stroke relative to its
  /// first point and `skillSearchInputs` the same with x × `direction` (+1
  /// facing +x, −1 facing −x), both starting at (0, 0, 0). A stroke with no
  /// resampled point (a tap, a one-frame press) leaves both lists empty.
  void Release(float direction, std::vector<glm::vec3>& skillInputs, std::vector<glm::vec3>& skillSearchInputs) const;

  /// Lifts `p` to kGroundClearance above every ground whose top under it is at
  /// or above p.y; grounds are tried in order, each against the lifted point.
  static glm::vec3 LiftAboveGrounds(glm::vec3 p, const std::vector<GroundRay>& grounds);

  /// The raw stroke, one point per held frame, world space on z = 0.
  const std::vector<glm::vec3>& worldInputs() const { return _worldInputs; }
  /// The raw stroke resampled every kResampleDistance; the drawn line shows these.
  const std::vector<glm::vec3>& worldResampleInputs() const { return _worldResampleInputs; }
  /// Raw length drawn since it last passed kInputLengthWrap, world units.
  float inputLength() const { return _inputLength; }

 private:
  std::vector<glm::vec3> _worldInputs;
  std::vector<glm::vec3> _worldResampleInputs;
  float _inputLength = 0.f;
  LineUtil::ResampleProgress _resampleProgress;

  StrokeBuffers Buffers() { return {_worldInputs, _worldResampleInputs, _inputLength, _resampleProgress}; }
};

}  // namespace drawfight

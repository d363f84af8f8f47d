/*
 * Holds the non-template part of loading components from JSON: creating them by registered name,
 * reading number lists and rotations, and finding the objects that reference paths name. Readers
 * return false with an error text, which FieldList::Apply passes to LogFieldError together with
 * the field's path. References are resolved later than other fields, through callbacks queued in
 * the LoadContext, because their targets may not exist while fields are being read.
 */
#include "engine/core/component_registry.h"

#include <limits>

#include <cmath>

#include "platform/format.h"
#include "platform/log.h"

namespace host {

void LogFieldError(const LoadContext& ctx, const std::string& jsonPath, const std::string& error) {
  Log::Error(Format("[Resources.Instantiate] {0}: {1}: {2}", ctx.file, jsonPath, error));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
  const Kind* kind = Find(name);
  if (!kind) return nullptr;
  std::unique_ptr<Component> c = kind->create();
  // The factory only default-constructs the type and does not know the name it was registered
  // under.
  c->typeName_ = name;
  return c;
}

// On failure `out` may already hold some elements, so callers read into a local array and copy it
// only on success.
bool ReadFloats(const Json& j, float* out, int count, std::string& err) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    err = "expected a list of " + std::to_string(count) + " numbers";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      err = "expected a list of " + std::to_string(count) + " numbers";
      return false;
    }
    const double number = j[i].get<double>();
    out[i] = static_cast<float>(number);
    if (!std::isfinite(number) || std::abs(number) > double(std::numeric_limits<float>::max())) {
      err = "numbers must be finite";
      return false;
    }
  }
  return true;
}

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; glm indexes m[column][row].
  const float sx = glm::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  // Both atan2 calls below rely on terms scaled by cos(x), which vanishes near 90 degrees up or
  // down. There y and z turn about the same axis, so z is set to 0 and y takes the whole turn:
  // (90, 50, 20) comes back as (90, 30, 0).
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.f);
    if (d[i] < 0) d[i] += 360.f;
    // Rounding can turn a zero angle into -0.0001, which the line above makes 359.9999.
    if (d[i] >= 359.9995f) d[i] = 0;
  }
  return d;
}

bool FieldTraits<glm::quat>::Read(const Json& j, glm::quat& out, LoadContext&, std::string& err) {
  float v[4];
  if (j.is_array() && j.size() == 3 && ReadFloats(j, v, 3, err)) {
    out = QuatFromEulerDegrees(glm::vec3(v[0], v[1], v[2]));
    return true;
  }
  if (j.is_array() && j.size() == 4 && ReadFloats(j, v, 4, err)) {
    // JSON lists w last, while the glm constructor takes it first.
    glm::quat q(v[3], v[0], v[1], v[2]);
    // Normalizing divides by the length. Other lengths are accepted: [0, 0, 0, 2] becomes the
    // identity.
    if (glm::length(q) < 1e-6f) return err = "a rotation must not be zero", false;
    out = glm::normalize(q);
    return true;
  }
  err = "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
  return false;
}

SceneObject* ResolveTemplatePath(const LoadContext& ctx, const std::string& path) {
  if (!ctx.root) return nullptr;
  if (path.empty() || path == ".") return ctx.root;
  SceneObject* found = ctx.root->FindPath(path);
  if (!found) Log::Error(Format("[Resources.Instantiate] {0}: no object at reference path \"{1}\"", ctx.file, path));
  return found;
}

}  // namespace host

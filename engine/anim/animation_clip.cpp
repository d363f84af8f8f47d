// Animation clips: sampling of per-bone key tracks and the key-pose file format.
#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {
namespace {

// Turns key-pose JSON into an AnimationClip and samples clips into poses. FromJson reads named
// poses first, lets each key start from one of them and override parts of it, then spreads the
// result over one track per bone plus a hips track, sorted by time. SampleInto wraps or clamps the
// time once and evaluates each track through SampleTrack, which finds the two surrounding keys and
// blends them with the later key's ease. ClipReader collects failures along the way, so one load
// can report several errors before the clip is rejected.
float Shape(KeyEase ease, float f) {
  switch (ease) {
    case KeyEase::In: return f * f;
    case KeyEase::Out: return 1.f - (1.f - f) * (1.f - f);
    case KeyEase::InOut: return f * f * (3.f - 2.f * f);
    case KeyEase::Linear: break;
  }
  return f;
}

// These overloads let the one SampleTrack template serve both rotation and position keys.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float f) { return SlerpShortest(a, b, f); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float f) { return a + (b - a) * f; }
const glm::quat& ValueOf(const RotationKey& key) { return key.rotation; }
const glm::vec3& ValueOf(const PositionKey& key) { return key.position; }

// The value of a track at `t` (already wrapped or clamped into the clip).
template <typename Key, typename Value>
Value SampleTrack(const std::vector<Key>& keys, float t, float length, bool loop, const Value& rest) {
  if (keys.empty()) return rest;
  if (keys.size() == 1) return ValueOf(keys.front());
  // Finds the first key strictly later than t, so a time exactly on a key starts from that key,
  // and among keys of equal time the last one wins. The search relies on the track being sorted.
  const auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                      [](float time, const Key& key) { return time < key.time; });
  const Key* from;
  const Key* to;
  float span;
  float into;
  if (later == keys.begin() || later == keys.end()) {
    // A clip that does not loop holds its nearest end key instead of blending across the seam.
    if (!loop) return ValueOf(later == keys.begin() ? keys.front() : keys.back());
    // Across the loop seam: from the last key to the first one, one length later.
    from = &keys.back();
    to = &keys.front();
    // For a length of 1 with keys at 0.2 and 0.8, the seam spans 0.2 + 1 - 0.8 = 0.4. At t = 0.9
    // the fraction is 0.1 / 0.4 = 0.25; at t = 0.1, past the wrap, it is 0.3 / 0.4 = 0.75.
    span = to->time + length - from->time;
    into = later == keys.end() ? t - from->time : t + length - from->time;
  } else {
    to = &*later;
    from = &*(later - 1);
    span = to->time - from->time;
    into = t - from->time;
  }
  // The span is zero when a looping track has its first key at 0 and its last at the full length;
  // taking 1 then selects the first key and avoids a division by zero.
  const float f = span > 0.f ? std::clamp(into / span, 0.f, 1.f) : 1.f;
  // Halfway between two keys, In gives 0.25, Out 0.75, and Linear and InOut both give 0.5.
  return Lerp(ValueOf(*from), ValueOf(*to), Shape(to->ease, f));
}

// Euler angles in degrees, applied roll (z) first, then pitch (x), then yaw (y),
// all about the parent's axes.
glm::quat FromEulerDegrees(float x, float y, float z) {
  const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

bool IsRightSide(HumanBone bone) { return HumanBoneInfoOf(bone).name.rfind("Right", 0) == 0; }

// Reads one content file; errors carry the file and the path inside it.
class ClipReader {
 public:
  // Holds a view of the source name, not a copy, so the caller's text must outlive the reader.
  explicit ClipReader(std::string_view source) : _source(source) {}

  // Logs and marks the read as failed but does not stop it; callers carry on with the next item,
  // and FromJson checks the mark at the end.
  void Error(const std::string& where, std::string_view what) {
    Log::Error(Format("[AnimationClip.FromJson] {0}: {1}: {2}", _source, where, what));
    _failed = true;
  }
  bool failed() const { return _failed; }

  std::optional<glm::vec3> Vector(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) {
      Error(where, "expected three numbers");
      return std::nullopt;
    }
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
      // The check is made on the value converted to float, the type that is stored.
      if (!value[i].is_number() || !std::isfinite(value[i].get<float>())) {
        Error(where, "expected three finite numbers");
        return std::nullopt;
      }
      v[i] = value[i].get<float>();
    }
    return v;
  }

  // A pose object: "position" for the hips and bone names with Euler angles.
  // Right-side bones are written as their left mirror (the same numbers make
  // the same movement on both sides), so they are reflected here.
  struct PartialPose {
    std::map<HumanBone, glm::quat> rotations;
    std::optional<glm::vec3> position;
  };
  PartialPose ReadPose(const nlohmann::json& json, const std::string& where) {
    PartialPose pose;
    if (!json.is_object()) {
      Error(where, "expected an object of bones");
      return pose;
    }
    for (const auto& [key, value] : json.items()) {
      const std::string at = where + "." + key;
      if (key == "position") {
        pose.position = Vector(value, at);
        continue;
      }
      const HumanBone bone = HumanBoneFromName(key);
      // LastBone serves as the "not found" answer of the name lookup.
      if (bone == HumanBone::LastBone) {
        Error(at, "unknown bone");
        continue;
      }
      const auto euler = Vector(value, at);
      if (!euler) continue;
      // Reflection through x = 0 keeps turns about x and reverses those about y and z: (10, 20,
      // 30) on a right-side bone becomes (10, -20, -30).
      const glm::vec3 e = IsRightSide(bone) ? glm::vec3(euler->x, -euler->y, -euler->z) : *euler;
      pose.rotations[bone] = FromEulerDegrees(e.x, e.y, e.z);
    }
    return pose;
  }

  std::optional<KeyEase> Ease(const nlohmann::json& key, const std::string& where) {
    if (!key.contains("ease")) return KeyEase::Linear;
    const auto& value = key["ease"];
    // A value that is not a string matches no ease name and ends in the error below, while a
    // missing ease has already returned Linear.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    if (text == "linear") return KeyEase::Linear;
    if (text == "in") return KeyEase::In;
    if (text == "out") return KeyEase::Out;
    if (text == "inOut") return KeyEase::InOut;
    Error(where + ".ease", "expected \"linear\", \"in\", \"out\" or \"inOut\"");
    return std::nullopt;
  }

 private:
  std::string_view _source;
  bool _failed = false;
};

}  // namespace

void AnimationClip::SampleInto(float seconds, Pose& out) const {
  // NaN or infinite time shows the start of the clip.
  float t = std::isfinite(seconds) ? seconds : 0.f;
  if (loop && length > 0.f) {
    t = std::fmod(t, length);
    // fmod keeps the sign of its input: with a length of 2, -0.5 stays -0.5 and is moved to 1.5.
    if (t < 0.f) t += length;
  } else {
    // std::clamp requires its upper bound not to lie below the lower one, hence the max for a
    // negative length.
    t = std::clamp(t, 0.f, std::max(length, 0.f));
  }
  static const glm::quat kRest(1.f, 0.f, 0.f, 0.f);
  for (int i = 0; i < kHumanBoneCount; ++i)
    out.rotations[i] = SampleTrack(rotationKeys[i], t, length, loop, kRest);
  out.hipsPosition = SampleTrack(hipsKeys, t, length, loop, glm::vec3(0.f, 1.f, 0.f));
}

Pose AnimationClip::Sample(float seconds) const {
  Pose pose;
  SampleInto(seconds, pose);
  return pose;
}

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view source) {
  ClipReader reader(source);
  if (!json.is_object()) {
    reader.Error("(top)", "expected an object");
    return std::nullopt;
  }
  AnimationClip clip;
  const auto slash = source.find_last_of('/');
  // Without a "name" the part of the source after the last slash is used, so "Animations/Idle"
  // gives "Idle".
  clip.name = json.value("name", std::string(slash == std::string_view::npos ? source : source.substr(slash + 1)));
  const auto& length = json.contains("length") ? json["length"] : nlohmann::json();
  // A missing length arrives here as a JSON null and fails the number test; writing the comparison
  // as !(x > 0) also turns away NaN.
  if (!length.is_number() || !(length.get<float>() > 0.f) || !std::isfinite(length.get<float>())) {
    reader.Error("length", "expected a positive number of seconds");
    return std::nullopt;
  }
  clip.length = length.get<float>();
  clip.loop = json.value("loop", false);

  // Named poses are read before the keys that refer to them, and an error in one fails the clip
  // even if no key uses it.
  std::map<std::string, ClipReader::PartialPose> named;
  if (json.contains("poses")) {
    if (!json["poses"].is_object()) reader.Error("poses", "expected an object of named poses");
    else
      for (const auto& [name, pose] : json["poses"].items()) named[name] = reader.ReadPose(pose, "poses." + name);
  }

  if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty()) {
    reader.Error("keys", "expected a list of key poses");
    return std::nullopt;
  }
  const auto& keys = json["keys"];
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const auto& key = keys[k];
    const std::string where = Format("keys[{0}]", k);
    if (!key.is_object() || !key.contains("time") || !key["time"].is_number()) {
      reader.Error(where, "expected an object with a time");
      continue;
    }
    const float time = key["time"].get<float>();
    // Both ends are allowed, so a key may sit exactly at the clip's length.
    if (!(time >= 0.f && time <= clip.length)) {
      reader.Error(where + ".time", "outside the clip");
      continue;
    }
    const auto ease = reader.Ease(key, where);
    if (!ease) continue;
    ClipReader::PartialPose pose;
    if (key.contains("base")) {
      const auto base = key["base"].is_string() ? named.find(key["base"].get<std::string>()) : named.end();
      if (base == named.end()) reader.Error(where + ".base", "no such pose");
      else pose = base->second;
    }
    if (key.contains("pose")) {
      auto own = reader.ReadPose(key["pose"], where + ".pose");
      // The key's own bones replace those of the base one by one; bones it does not mention keep
      // the base's rotation.
      for (const auto& [bone, rotation] : own.rotations) pose.rotations[bone] = rotation;
      if (own.position) pose.position = own.position;
    }
    // Bones missing from this pose get no key here, so their tracks blend straight between the
    // neighbouring keys that do name them.
    for (const auto& [bone, rotation] : pose.rotations)
      clip.rotationKeys[static_cast<int>(bone)].push_back({time, rotation, *ease});
    if (pose.position) clip.hipsKeys.push_back({time, *pose.position, *ease});
  }
  if (reader.failed()) return std::nullopt;

  // Keys may be written in any order; equal times keep their written order.
  const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // SampleTrack's binary search and its use of the first and last key depend on this order.
  for (auto& track : clip.rotationKeys) std::stable_sort(track.begin(), track.end(), byTime);
  std::stable_sort(clip.hipsKeys.begin(), clip.hipsKeys.end(), byTime);
  return clip;
}

}  // namespace host

#include "stroke/PlayerSkillUi.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/anim/avatar.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "stroke/SkillLibrary.h"

namespace drawfight {
namespace {

// The light parts of the ring are tinted; its dark edge keeps it visible on
// any ground. The two sides differ, so the two hands (and feet) tell apart
// even where the guard pose puts them close together.
const glm::vec4 kActiveTint{0.35f, 1.f, 0.35f, 1.f};     // bright green while drawing
const glm::vec4 kRightSideTint{0.35f, 0.85f, 1.f, 1.f};  // light blue at rest
const glm::vec4 kLeftSideTint{1.f, 0.78f, 0.25f, 1.f};   // amber at rest
const glm::vec4 kBodyTint{1.f, 1.f, 1.f, 1.f};           // white at rest

glm::vec4 RestTint(BoneType bone) {
  switch (bone) {
    case BoneType::RightHand:
    case BoneType::RightFoot:
      return kRightSideTint;
    case BoneType::LeftHand:
    case BoneType::LeftFoot:
      return kLeftSideTint;
    default:
      return kBodyTint;
  }
}

bool IsFinite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::uint32_t BigEndian32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

glm::vec2 SpritePixelSize(std::string_view spritePath) {
  host::HostContext& context = host::HostContext::Current();
  const std::optional<std::filesystem::path> file = context.resources.ResolveFile(spritePath, {".png"});
  if (!file) {
    host::Log::Error(host::Format("[PlayerSkillUi.StartLevel] no sprite \"{0}\"", spritePath));
    return glm::vec2(0.f);
  }
  // The size sits in the PNG header: 8 signature bytes, then the IHDR chunk
  // (length, "IHDR", width, height as big-endian 32-bit numbers).
  std::array<unsigned char, 24> header{};
  std::ifstream in(*file, std::ios::binary);
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!in || !std::equal(kSignature.begin(), kSignature.end(), header.begin()) ||
      std::string_view(reinterpret_cast<const char*>(header.data() + 12), 4) != "IHDR") {
    host::Log::Error(host::Format("[PlayerSkillUi.StartLevel] sprite \"{0}\" is not a PNG", spritePath));
    return glm::vec2(0.f);
  }
  return glm::vec2(static_cast<float>(BigEndian32(header.data() + 16)),
                   static_cast<float>(BigEndian32(header.data() + 20)));
}

void PlayerSkillUi::StartLevel(const host::HumanoidAvatar* puppet, const ScreenView& view) {
  StartLevel([puppet](host::HumanBone bone) { return puppet ? puppet->Bone(bone) : nullptr; }, view);
}

void PlayerSkillUi::StartLevel(const std::function<host::SceneObject*(host::HumanBone)>& puppetBone,
                               const ScreenView& view) {
  host::SceneObject* image = Object().FindChild("Image");
  if (!image) host::Log::Error(host::Format("[Transform.FindComponent] {0}/Image", Object().Name()));
  _image = image;
  _look = MarkerLook{};
  target = nullptr;
  const host::HumanBone bone = SkillLibrary::GetBone(boneType);
  if (bone != host::HumanBone::LastBone && puppetBone) target = puppetBone(bone);
  if (host::UiImage* shown = image ? image->GetComponent<host::UiImage>() : nullptr) {
    shown->sprite.clear();
    shown->color.a = 0.f;  // nothing shows until the first look is chosen
  }
  _defaultSize = SpritePixelSize(kDefaultSprite);
  _activeSize = SpritePixelSize(kActiveSprite);
  ManualLateUpdate(view);
}

void PlayerSkillUi::ManualLateUpdate(const ScreenView& view) {
  if (!target || !Object().ActiveInHierarchy()) return;
  const glm::vec3 screen = view.WorldToScreen(target->Position());
  // A bone the camera cannot place (behind it, or a broken pose) leaves the
  // marker where it was.
  if (IsFinite(screen)) SetScreenPosition(glm::vec2(screen));
  if (pointerDown) {
    ShowLook(kActiveSprite, kActiveTint);
  } else {
    ShowLook(kDefaultSprite, RestTint(boneType));
  }
}

void PlayerSkillUi::ShowLook(const std::string& sprite, const glm::vec4& color) {
  if (_look.sprite == sprite) return;
  _look.color = color;
  _look.sprite = sprite;
  _look.size = sprite == kActiveSprite ? _activeSize : _defaultSize;
  host::SceneObject* image = _image.Get();
  if (!image) return;
  image->SetLocalScale(glm::vec3(kImageScale));
  // On an interface canvas the child's image draws the look.
  if (host::UiImage* shown = image->GetComponent<host::UiImage>()) {
    shown->sprite = sprite;
    shown->color = color;
    shown->raycastTarget = false;  // the finger belongs to the input surface
  }
  if (host::RectTransform* rect = image->GetComponent<host::RectTransform>()) rect->SetSize(_look.size);
}

void PlayerSkillUi::SetScreenPosition(glm::vec2 screen) {
  if (host::RectTransform* rect = Object().GetComponent<host::RectTransform>()) {
    rect->SetScreenPosition(screen);
  } else {
    Object().SetPosition(glm::vec3(screen, 0.f));
  }
}

glm::vec3 PlayerSkillUi::ScreenPosition() const {
  if (const host::RectTransform* rect = Object().GetComponent<host::RectTransform>()) {
    return glm::vec3(rect->ScreenPosition(), 0.f);
  }
  const glm::vec3 p = Object().Position();
  return glm::vec3(p.x, p.y, 0.f);
}

glm::vec2 PlayerSkillUi::RingScreenPosition() const {
  if (host::SceneObject* image = _image.Get()) {
    if (const host::RectTransform* rect = image->GetComponent<host::RectTransform>()) return rect->ScreenPosition();
  }
  return glm::vec2(ScreenPosition());
}

void PlayerSkillUi::SpreadApart(PlayerSkillUi& a, PlayerSkillUi& b, float apart) {
  host::SceneObject* imageA = a._image.Get();
  host::SceneObject* imageB = b._image.Get();
  host::RectTransform* ringA = imageA ? imageA->GetComponent<host::RectTransform>() : nullptr;
  host::RectTransform* ringB = imageB ? imageB->GetComponent<host::RectTransform>() : nullptr;
  if (!ringA || !ringB) return;
  const glm::vec2 pa(a.ScreenPosition()), pb(b.ScreenPosition());
  if (!IsFinite(glm::vec3(pa, 0.f)) || !IsFinite(glm::vec3(pb, 0.f))) return;
  // The ring's drawn width in screen pixels (the canvas may scale it).
  const glm::vec4 drawn = ringA->ScreenRect();
  const float minimum = apart * drawn.z;
  glm::vec2 away = pa - pb;
  float distance = std::hypot(away.x, away.y);
  if (distance < 1e-3f) {
    const bool aOnTheRight = a.boneType == BoneType::RightHand || a.boneType == BoneType::RightFoot;
    away = glm::vec2(aOnTheRight ? 1.f : -1.f, 0.f);
    distance = 0.f;
  } else {
    away /= distance;
  }
  const float shift = distance < minimum ? 0.5f * (minimum - distance) : 0.f;
  ringA->SetScreenPosition(pa + away * shift);
  ringB->SetScreenPosition(pb - away * shift);
}

PlayerSkillUi* PlayerSkillUi::Nearest(const std::vector<host::Ref<PlayerSkillUi>>& markers, glm::vec2 pointer) {
  PlayerSkillUi* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  float bestRing = std::numeric_limits<float>::infinity();
  for (const host::Ref<PlayerSkillUi>& ref : markers) {
    PlayerSkillUi* marker = ref.Get();
    if (!marker) continue;
    const glm::vec3 p = marker->ScreenPosition();
    const float distance = std::hypot(p.x - pointer.x, p.y - pointer.y);
    const glm::vec2 r = marker->RingScreenPosition();
    const float ring = std::hypot(r.x - pointer.x, r.y - pointer.y);
    // Strictly nearer: on equal distances the marker whose drawn ring is
    // nearer (two hands on one point), then the earlier one. A NaN distance
    // never compares nearer.
    const bool nearer = !best ? std::isfinite(distance)
                              : distance < bestDistance || (distance == bestDistance && ring < bestRing);
    if (nearer) {
      best = marker;
      bestDistance = distance;
      bestRing = ring;
    }
  }
  return best;
}

void PlayerSkillUi::Register(host::ComponentRegistry& registry) {
  registry.Register<PlayerSkillUi>("PlayerSkillUi").Field("boneType", &PlayerSkillUi::boneType);
}

}  // namespace drawfight

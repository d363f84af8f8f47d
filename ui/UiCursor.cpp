/*
 * Draws the finger through a coroutine that Update steps by hand. Initialize has to come first,
 * since it binds the record, fills in the parts that were not set and hides both images. After
 * that a press in the record's input starts CoPress, each step moves the images to the pointer,
 * and a release drops the routine.
 */
#include "ui/UiCursor.h"

#include "engine/ui/rect_transform.h"
#include "records/Data.h"
#include "stage/LiveRecord.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

void Show(const host::Ref<host::UiImage>& image, bool shown) {
  if (host::UiImage* i = image.Get()) i->Object().SetActive(shown);
}

host::Ref<host::UiImage> ImageAt(const host::SceneObject& self, std::string_view path) {
  host::SceneObject* o = self.FindPath(path);
  return o ? o->GetComponent<host::UiImage>() : nullptr;
}

}  // namespace

void UiCursor::Initialize(Data& data) {
  _data = &data;
  _live = LiveRecord(*_data);
  if (!_root) _root = Object().FindPath("Root");
  if (!_pointerUpImage) _pointerUpImage = ImageAt(Object(), "Root/PointerUp");
  if (!_pointerDownImage) _pointerDownImage = ImageAt(Object(), "Root/PointerDown");
  if (host::SceneObject* root = _root.Get()) root->SetActive(data.game.editorMode);
  Show(_pointerUpImage, false);
  Show(_pointerDownImage, false);
}

void UiCursor::Follow() {
  for (const host::Ref<host::UiImage>& image : {_pointerUpImage, _pointerDownImage}) {
    host::UiImage* i = image.Get();
    auto* rect = i ? i->Object().GetComponent<host::RectTransform>() : nullptr;
    if (rect) rect->SetScreenPosition(glm::vec2(_data->input.pointerPosition));
  }
}

host::Routine UiCursor::CoPress() {
  Show(_pointerUpImage, true);
  for (float t = 0.f; t < kLiftedSeconds; t += util::TimeUtil::UnscaledDeltaTime()) {
    Follow();
    co_yield nullptr;
  }
  Show(_pointerUpImage, false);
  Show(_pointerDownImage, true);
  while (true) {
    Follow();
    co_yield nullptr;
  }
}

void UiCursor::Update() {
  // Nothing runs before Initialize, after the bound record is gone, or while the root is hidden;
  // the record is compared first because the lines below read through _data.
  if (!(_data && _live.Get() == _data) || !_root || !_root->ActiveInHierarchy()) return;
  if (_routine) _routine->MoveNext();
  if (_data->input.justPointerDown) _routine = std::make_unique<util::ManualCoroutine>(CoPress(), true);
  // The release is handled after the press, so a tap that begins and ends within one frame leaves
  // no finger behind.
  if (_data->input.justPointerUp) {
    Show(_pointerUpImage, false);
    Show(_pointerDownImage, false);
    _routine.reset();
  }
}

}  // namespace drawfight

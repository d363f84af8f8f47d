#pragma once
// "UiCursor": a finger drawn under the pointer while it is held, for
// recordings of play (its root shows only in the developer's editor mode).
// A press first shows the lifted finger for 0.2 s of real time, then the
// pressing one; both follow the pointer; the release hides them.
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "util/ManualCoroutine.h"
#include "stage/LiveRecord.h"

namespace drawfight {

struct Data;

class UiCursor final : public host::Component {
 public:
  static constexpr float kLiftedSeconds = 0.2f;

  host::Ref<host::SceneObject> _root;
  host::Ref<host::UiImage> _pointerUpImage;    ///< "Root/PointerUp" when not set
  host::Ref<host::UiImage> _pointerDownImage;  ///< "Root/PointerDown" when not set

  void Initialize(Data& data);
  void Update() override;

 private:
  host::Routine CoPress();
  void Follow();

  Data* _data = nullptr;
  LiveRecord _live;  // `_data`, told apart from a later record at the same address
  std::unique_ptr<util::ManualCoroutine> _routine;
};

}  // namespace drawfight

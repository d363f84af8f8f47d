#pragma once
// An interface on the reference portrait screen (720 x 1280, one screen pixel
// per canvas unit), built from templates and driven by pointer events through
// the real frame loop.
#include <string>

#include "engine/core/instantiate.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "tests/support/SteppingFixture.h"

namespace testing_support {

class UiFixture : public SteppingFixture {
 protected:
  void SetUp() override {
    host::RegisterUiComponents(Host().registry);
    host::InstallUiInput(Host());
  }

  host::SceneObject* FromJson(const std::string& json) {
    return host::InstantiateJson(Host().Templates(), host::Json::parse(json), "test", nullptr);
  }

  /// One pointer event, delivered in its own frame.
  void Pointer(host::PointerEvent::Kind kind, float x, float y) {
    loop.QueuePointerEvent({kind, x, y});
    StepFrames(1);
  }
  void Press(float x, float y) { Pointer(host::PointerEvent::Kind::Down, x, y); }
  void MoveTo(float x, float y) { Pointer(host::PointerEvent::Kind::Move, x, y); }
  void Release(float x, float y) { Pointer(host::PointerEvent::Kind::Up, x, y); }
  void Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
};

}  // namespace testing_support

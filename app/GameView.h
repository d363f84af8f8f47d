#pragma once
// What the picture of the game needs until the stage, camera rig and HUD
// draw themselves: a main camera where the fixed level camera looks from, a
// sun, and one line of status text (level, hit points, coins, the banner).
#include "host/context.h"

namespace drawfight {
struct Data;
}

namespace app {

class GameView {
 public:
  /// Builds the camera, the light and the text in the context's scene.
  explicit GameView(host::HostContext& context);
  /// Writes the status of `data` into the text.
  void Update(const drawfight::Data* data);

 private:
  host::HostContext& context_;
  host::Ref<host::SceneObject> camera_;
  host::Ref<host::SceneObject> text_;
};

}  // namespace app

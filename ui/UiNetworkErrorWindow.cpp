/*
 * Keeps the window open until the network is reachable, checking once per frame. CoOpen steps the
 * pulse by hand in the same loop, because CoPulse never ends and waiting for it would stop the
 * checks; without a root it only checks.
 */
#include "ui/UiNetworkErrorWindow.h"

#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "ui/UiWindowMotion.h"
#include "util/ManualCoroutine.h"
#include "util/SceneObjectExtension.h"

namespace drawfight {

host::Routine UiNetworkErrorWindow::CoPulse(host::SceneObject& root) {
  while (true) {
    host::Routine pop = UiWindowMotion::CoPopIn(root, kPopSeconds, false);
    co_yield std::move(pop);
    host::Routine rest = util::ManualCoroutine::CoWait(kRestSeconds);
    co_yield std::move(rest);
  }
}

host::Routine UiNetworkErrorWindow::CoOpen(Data&) {
  host::SceneObject* root = util::SceneObjectExtension::Find(Object(), "Root");
  std::unique_ptr<util::ManualCoroutine> pulse;
  if (root) pulse = std::make_unique<util::ManualCoroutine>(CoPulse(*root), false);
  bool closed = false;
  while (true) {
    // Once seen, the network counts as back even if it drops again during the yield below.
    if (LevelUtil::Wiring().services->NetworkReachable()) closed = true;
    if (pulse) pulse->MoveNext();
    co_yield nullptr;
    if (closed) co_return;
  }
}

}  // namespace drawfight

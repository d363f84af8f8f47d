#pragma once
// The testers' tools on screen: the frame-rate figures in a corner, and the
// debug menu as a panel with its lines, a frame-rate view switch and a close
// button. Drawn on a canvas above everything; built on first use.
#include "engine/core/context.h"
#include "engine/core/ref.h"

namespace host {
class UiText;
}

namespace corvel::hypercasual {

class SystemService;

class DebugOverlay {
 public:
  /// Sorting order of the tools' canvas: above every game interface.
  static constexpr int kSortingOrder = 1000;

  explicit DebugOverlay(host::HostContext& context) : _context(context) {}

  /// Shows this frame what the service's tools show (nothing outside a
  /// development build with the tools on: the service then makes none).
  void Update(SystemService& service);

 private:
  void Build(SystemService& service);

  host::HostContext& _context;
  host::Ref<host::SceneObject> _root;
  host::Ref<host::SceneObject> _fps;
  host::Ref<host::SceneObject> _menu;
  host::Ref<host::UiText> _fpsText;
  host::Ref<host::UiText> _menuText;
  host::Ref<host::UiText> _toggleText;
};

}  // namespace corvel::hypercasual

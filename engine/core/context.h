#pragma once
// The host context owns everything the game reaches through the platform:
// time and clocks, the random generator, the scene, resources and the
// component registry. The game's static helpers reach it through
// HostContext::Current(); tests create their own with ScopedHostContext.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/instantiate.h"
#include "platform/input.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace host {

class AnimatorPass;
class PhysicsWorld;
class Renderer;
class Storage;

class HostContext {
 public:
  struct Options {
    std::filesystem::path assetsRoot = DefaultAssetsRoot();
    std::uint64_t seed = 1;
    bool virtualClock = true;  ///< exactly 1/60 s per frame, and a wall clock that follows it
  };

  explicit HostContext(Options options);
  HostContext() : HostContext(Options{}) {}
  ~HostContext();
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  /// The context installed by the program or a test; asserts when none is.
  static HostContext& Current();
  static HostContext* TryCurrent();
  static void SetCurrent(HostContext* context);

  Time time;
  Random random;
  Scene scene;
  Resources resources;
  ComponentRegistry registry;

  /// The rigid-body world (host/physics.h), made by whoever boots physics
  /// (the program, a test); null until then. Shared so the core needs no
  /// physics library to destroy it.
  std::shared_ptr<PhysicsWorld> physics;
  /// The animators of the scene, advanced once per frame after Update (see
  /// host/animator_component.h); made by the first animator, null until then.
  std::shared_ptr<AnimatorPass> animators;
  /// Save file and stored settings (engine/core/storage.h): the one way the
  /// game reaches its data folder; null until booted.
  std::shared_ptr<Storage> storage;
  /// The renderer of the window or the offscreen target; null when nothing is
  /// drawn (--no-render and every game test). Not owned.
  Renderer* renderer = nullptr;

  FrameClock& Clock() { return *clock_; }
  void SetClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
  WallClock& Wall() { return *wall_; }
  /// Replaces the wall clock (tests inject a ManualWallClock).
  void SetWallClock(std::unique_ptr<WallClock> wall) { wall_ = std::move(wall); }
  /// When the wall clock is a ManualWallClock it is advanced with real frame
  /// time by the frame loop (headless runs stay reproducible).
  ManualWallClock* ManualWall() { return dynamic_cast<ManualWallClock*>(wall_.get()); }

  TemplateSource Templates() { return TemplateSource{scene, resources, registry}; }

  /// Hooks the frame loop calls around the scene's own passes.
  struct Hooks {
    /// Pointer events of the frame, before anything else.
    std::vector<std::function<void(const PointerEvent&)>> pointer;
    /// After each fixed-rate pass (the physics world steps here in "Auto" mode).
    std::vector<std::function<void(float fixedSeconds)>> afterFixedStep;
    /// After every Update of the frame and before any LateUpdate, with the
    /// frame's scaled seconds (the animators advance and pose their bones here,
    /// so late hooks see this frame's pose).
    std::vector<std::function<void(float scaledSeconds)>> afterUpdate;
    /// After every LateUpdate of the frame (before rendering).
    std::vector<std::function<void()>> afterFrame;
  } hooks;

  /// A per-context service of type T (the scene renderer's caches, the screen
  /// description, the interface's pointer state), default-constructed on first
  /// use and destroyed with the context, after the scene has been cleared.
  template <typename T>
  T& Service() {
    std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  /// The service of type T if it was ever made, else nullptr.
  template <typename T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::unique_ptr<FrameClock> clock_;
  std::unique_ptr<WallClock> wall_;
};

/// The current context's stored files; null without a current context or
/// when it has none (tests without a data folder).
Storage* CurrentStorage();

/// Installs a fresh context for its lifetime and restores the previous one.
class ScopedHostContext {
 public:
  explicit ScopedHostContext(HostContext::Options options = {});
  ~ScopedHostContext();
  HostContext& operator*() { return *context_; }
  HostContext* operator->() { return context_.get(); }
  HostContext& Get() { return *context_; }

 private:
  std::unique_ptr<HostContext> context_;
  HostContext* previous_;
};

}  // namespace host

#include "services/LocalSystemService.h"

#include <algorithm>
#include <ctime>

#include "engine/core/time.h"
#include "engine/core/device.h"
#include "engine/core/storage.h"
#include "engine/render/screen.h"
#include "services/DebugOverlay.h"
#include "services/ReportLog.h"

namespace corvel::hypercasual {

namespace {

/// "2026-12-26T01:23:45.250Z": the event's wall-clock time to the millisecond.
std::string EventTime(host::WallClock::TimePoint time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  const std::tm utc = host::UtcCalendar(seconds);
  char buffer[40];
  const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(ms % 1000));
  return buffer;
}

}  // namespace

std::shared_ptr<SystemService> MakeLocalSystemService(host::HostContext& context,
                                                      std::shared_ptr<drawfight::BootServices> platform,
                                                      SystemServiceSettings settings) {
  host::HostContext* ctx = &context;
  const host::Screen& screen = host::Screen::Of(context);
  SystemServiceHooks hooks;
  hooks.display = PhysicalDisplay{screen.nativeSize.x, screen.nativeSize.y, screen.nativeDpi};
  hooks.applyResolution = [ctx](glm::ivec2 size, int msaa) -> bool {
    // Without a picture (tests, runs without rendering) the screen keeps its
    // reference size: nothing would be drawn at the new one. Nor does it
    // change on the virtual clock of a headless run, whose frame rate is not
    // measured: a run plays the same with and without pictures (what the
    // finger's screen positions reach depends on the resolution).
    if (!ctx->renderer || dynamic_cast<host::VirtualFrameClock*>(&ctx->Clock())) return false;
    host::Screen& s = host::Screen::Of(*ctx);
    s.SetResolution(size.x, size.y);
    // The tuning's count may add samples; the picture never drops below
    // the smooth-edge count (the renderer keeps to what the device allows).
    s.antiAliasing = std::max(msaa, host::Screen::kSmoothEdgeSamples);
    return true;
  };
  hooks.unscaledDeltaTime = [ctx] { return ctx->time.unscaledDeltaTime; };
  hooks.frameCount = [ctx] { return static_cast<long long>(ctx->time.frameCount); };
  hooks.now = [ctx] { return ctx->Wall().Now(); };
  hooks.draw = [ctx](int count) { return ctx->random.Range(0, count); };

  const host::Storage* storage = context.storage.get();
  auto writer = std::make_shared<FileWriter>(storage ? storage->DataPath() : std::filesystem::path("."));
  auto analytics = std::make_shared<ReportLog>(*writer, [ctx] {
    return std::make_pair(EventTime(ctx->Wall().Now()), static_cast<long long>(ctx->time.frameCount));
  });
  auto service = std::make_shared<SystemService>(std::move(platform), std::move(settings), std::move(hooks),
                                                 std::move(analytics), std::move(writer),
                                                 std::make_shared<LocalStoreReview>());

  std::weak_ptr<SystemService> weak = service;
  auto overlay = std::make_shared<DebugOverlay>(context);
  context.hooks.afterFrame.push_back([weak, overlay] {
    if (auto s = weak.lock()) {
      s->ManualUpdate();
      overlay->Update(*s);
    }
  });
  context.hooks.pointer.push_back([weak, ctx](const host::PointerEvent& e) {
    auto s = weak.lock();
    if (!s || e.kind == host::PointerEvent::Kind::Move) return;
    s->LookAtPointer(e.kind == host::PointerEvent::Kind::Down, {e.x, e.y}, host::Screen::Of(*ctx).size);
  });
  host::Device::Of(context).focusListeners.push_back([weak](bool focused) {
    auto s = weak.lock();
    if (!s) return;
    if (focused) {
      s->OnResume();
    } else {
      s->OnPause();
    }
  });
  return service;
}

}  // namespace corvel::hypercasual

// drawfight: boots the host, then runs the frame loop until the requested
// number of frames has run (or forever in play).
#include <cstdio>

#include "app/DeveloperScenes.h"
#include "app/ProgramOptions.h"
#include "host/context.h"
#include "host/frame_loop.h"
#include "host/log.h"

int main(int argc, char** argv) {
  app::ProgramOptions options;
  if (auto exitCode = app::ParseProgramOptions(argc, argv, options)) return *exitCode;

  if (options.scene == "list") {
    for (const auto& scene : app::DeveloperScenes()) std::printf("%s\t%s\n", scene.name.c_str(), scene.summary.c_str());
    return 0;
  }

  host::HostContext::Options hostOptions;
  hostOptions.seed = options.seed;
  hostOptions.virtualClock = options.headless;
  host::HostContext context(hostOptions);
  host::HostContext::SetCurrent(&context);

  if (!options.scene.empty()) {
    const app::DeveloperScene* scene = app::FindDeveloperScene(options.scene);
    if (!scene) {
      std::fprintf(stderr, "drawfight: no developer scene '%s' (try --scene list)\n", options.scene.c_str());
      return 2;
    }
    scene->build(context);
  }

  host::FrameLoop loop(context);
  for (std::int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) loop.RunFrame();
  host::HostContext::SetCurrent(nullptr);
  return 0;
}

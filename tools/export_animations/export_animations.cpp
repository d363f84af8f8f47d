// export_animations OUT.gltf [ASSETS_DIR]
//
// Writes the fighters' skeleton and every state of "Skills/SkillAnimator" as
// one self-contained glTF 2.0 file (buffers embedded), sampled at 60 per
// second, so the moves open in any glTF viewer or modelling tool.
#include <cstdio>
#include <string>

#include "platform/format.h"
#include "platform/log.h"
#include "tools/export_animations/AnimationDocument.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: export_animations OUT.gltf [ASSETS_DIR]\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string assetsDir = argc > 2 ? argv[2] : DRAWFIGHT_ASSETS_DIR;
  const auto controller =
      host::AnimatorController::Load("Skills/SkillAnimator", host::AnimatorController::AssetFolderReader(assetsDir));
  if (!controller) return 1;
  const tinygltf::Model model = animation_export::BuildAnimationDocument(*controller, 1.f / 60.f);
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToFile(&model, out, true, true, true, false)) {
    host::Log::Error(host::Format("[export_animations] could not write {0}", out));
    return 1;
  }
  std::printf("%s: %zu animations\n", out.c_str(), model.animations.size());
  return 0;
}

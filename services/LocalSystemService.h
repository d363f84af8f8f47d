#pragma once
// The system service as the game ships it, on the current host context: its
// record in the stored settings, reports to "analytics.jsonl" in the data
// folder through the background writer, no store to review in, the render
// resolution applied to the screen when something is drawn, and the per-frame,
// pointer and focus hooks of the context.
#include <memory>

#include "engine/core/context.h"
#include "services/SystemService.h"

namespace corvel::hypercasual {

/// `platform`: the advertisement, sound, vibration and network side.
std::shared_ptr<SystemService> MakeLocalSystemService(host::HostContext& context,
                                                      std::shared_ptr<drawfight::BootServices> platform,
                                                      SystemServiceSettings settings = {});

}  // namespace corvel::hypercasual

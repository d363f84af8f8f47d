/*
 * Registers the flame component by name; it has no template fields.
 */
#include "fighters/FireParticle.h"

namespace drawfight {

void FireParticle::Register(host::ComponentRegistry& registry) { registry.Register<FireParticle>("FireParticle"); }

}  // namespace drawfight

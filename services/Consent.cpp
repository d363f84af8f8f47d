#include "services/Consent.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"

namespace corvel::hypercasual {
namespace {
// The running game's stored files, or null outside a game.
host::Storage* CurrentStorage() {
  host::HostContext* context = host::HostContext::TryCurrent();
  return context ? context->storage.get() : nullptr;
}
}  // namespace


bool Consent::Answered() const {
  const host::Storage* storage = CurrentStorage();
  return storage && storage->GetInt(kKey, 0) == 1;
}

void Consent::Accept() {
  host::Storage* storage = CurrentStorage();
  if (!storage) return;
  storage->SetInt(kKey, 1);
  if (!storage->Save()) host::Log::Error("[Consent.Accept] the answer could not be stored");
}

}  // namespace corvel::hypercasual

/*
 * Keeps the acceptance as the integer 1 in the current storage; any other value, a missing key or
 * no storage reads as not answered.
 */
#include "services/Consent.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"

namespace corvel::hypercasual {

bool Consent::Answered() const {
  const host::Storage* storage = host::CurrentStorage();
  return storage && storage->GetInt(kKey, 0) == 1;
}

void Consent::Accept() {
  host::Storage* storage = host::CurrentStorage();
  if (!storage) return;
  storage->SetInt(kKey, 1);
  if (!storage->Save()) host::Log::Error("[Consent.Accept] the answer could not be stored");
}

}  // namespace corvel::hypercasual

#include "services/LocalServices.h"

namespace drawfight {

host::Routine LocalServices::CoShowInterstitial() { co_return; }

}  // namespace drawfight

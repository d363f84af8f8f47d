#include "services/BootServices.h"

namespace drawfight {

host::Routine BootServices::CoShowRewarded(std::string_view) { co_return; }

}  // namespace drawfight

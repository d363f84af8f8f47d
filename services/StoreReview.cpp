/*
 * Answers a review request without a store: it counts the request, logs it and ends.
 */
#include "services/StoreReview.h"

#include "platform/log.h"

namespace corvel {

host::Routine LocalStoreReview::CoRequestReview() {
  ++requests;
  host::Log::Info("[StoreReview.CoRequestReview] no store review service on this device");
  co_return;
}

}  // namespace corvel

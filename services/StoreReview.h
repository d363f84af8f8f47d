#pragma once
// The store's in-app rating prompt. Whether the store shows it is the
// store's decision; the routine only reports errors (logged, never retried).
#include "engine/core/routine.h"

namespace corvel {

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  /// Requests the review flow and launches it; ends when the store is done.
  virtual host::Routine CoRequestReview() = 0;
};

/// The game's own build has no store to ask: the request is logged and ends.
class LocalStoreReview final : public StoreReview {
 public:
  host::Routine CoRequestReview() override;
  int requests = 0;  ///< how often the prompt was asked for
};

}  // namespace corvel

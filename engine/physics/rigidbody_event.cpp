/*
 * Turns one contact event into calls of the handlers that are set, looking the other collider up
 * again between two handlers because the first may have destroyed it.
 */
#include "engine/physics/rigidbody_event.h"

#include "engine/physics/collider.h"

namespace host {

void RigidbodyEvent::Raise(ContactKind kind, const Collision& collision) {
  Collider* other = collision.collider.Get();
  switch (kind) {
    // Trigger handlers take a Collider reference, so they are skipped once the collider is gone.
    case ContactKind::TriggerEnter:
      if (onTriggerEnter && other) onTriggerEnter(*other);
      other = collision.collider.Get();  // the handler may have destroyed it
      if (onTriggerOrCollisionEnter && other) onTriggerOrCollisionEnter(*other);
      break;
    case ContactKind::TriggerStay:
      if (onTriggerStay && other) onTriggerStay(*other);
      break;
    case ContactKind::TriggerExit:
      if (onTriggerExit && other) onTriggerExit(*other);
      break;
    // The specific handler gets the whole Collision even if its collider is already gone; only the
    // combined handler needs a live one.
    case ContactKind::CollisionEnter:
      if (onCollisionEnter) onCollisionEnter(collision);
      other = collision.collider.Get();
      if (onTriggerOrCollisionEnter && other) onTriggerOrCollisionEnter(*other);
      break;
    case ContactKind::CollisionStay:
      if (onCollisionStay) onCollisionStay(collision);
      break;
    case ContactKind::CollisionExit:
      if (onCollisionExit) onCollisionExit(collision);
      break;
  }
}

}  // namespace host

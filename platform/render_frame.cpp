/*
 * Empties a frame's lists for refilling; light, ambient and fog persist.
 */
#include "platform/render.h"

namespace host {

void RenderFrame::Clear() {
  cameras.clear();
  items.clear();
  overlay.clear();
}

}  // namespace host

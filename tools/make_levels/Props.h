#pragma once
// The stage props as templates of their own: the car, the train, the water
// and the parked plane, and what they need (the splash effect, the striped
// material and its picture).
#include <string>
#include <vector>

#include "TemplateNodes.h"

namespace levels {

struct Asset {
  std::string path;  ///< under the assets folder, with its extension
  Json json;
};

/// "Props/Car", "Props/Train", "Props/Water", "Props/Plane", the window
/// panes, "Effects/WaterSplash" and "Materials/Stripes".
std::vector<Asset> PropAssets();

/// The window pane of a block of flats, by day or lit at night: a stage
/// places it by {"template": WindowPanePath(lit), "position": ...}. The big
/// city stages carry about a thousand of them, so one shared template each
/// keeps their level files small.
const char* WindowPanePath(bool lit);

/// The red and white stripes of "Sprites/Stripes" as RGBA rows, top first.
std::vector<unsigned char> StripesPicture(int& width, int& height);

}  // namespace levels

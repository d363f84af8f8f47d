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

/// "Props/Car", "Props/Train", "Props/Water", "Props/Plane",
/// "Effects/WaterSplash" and "Materials/Stripes".
std::vector<Asset> PropAssets();

/// The red and white stripes of "Sprites/Stripes" as RGBA rows, top first.
std::vector<unsigned char> StripesPicture(int& width, int& height);

}  // namespace levels

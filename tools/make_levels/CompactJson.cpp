#include "CompactJson.h"

#include <charconv>
#include <cstdlib>

namespace levels {
namespace {

// The double nearest the shortest decimal of `value`'s float, when `value`
// is a float and that decimal reads back as the same float through a
// double (as the game's parser reads it); otherwise `value` unchanged.
double ShortestFloat(double value) {
  const float f = static_cast<float>(value);
  if (static_cast<double>(f) != value) return value;
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text - 1, f);
  if (r.ec != std::errc()) return value;
  *r.ptr = '\0';
  const double shortened = std::strtod(text, nullptr);
  return static_cast<float>(shortened) == f ? shortened : value;
}

void ShortenFloats(Json& json) {
  if (json.is_number_float()) {
    json = ShortestFloat(json.get<double>());
  } else if (json.is_structured()) {
    for (Json& item : json) ShortenFloats(item);
  }
}

}  // namespace

std::string CompactText(const Json& json) {
  Json copy = json;
  ShortenFloats(copy);
  return copy.dump();
}

}  // namespace levels

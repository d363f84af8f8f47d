#pragma once
// The written form of generated templates: JSON without indentation, every
// number that holds a float written with the fewest digits that still read
// back as the same float. The game reads these fields as floats, so the
// objects a template makes are the same as with the full double digits,
// from a file about a third the size that parses faster.
#include <string>

#include "TemplateNodes.h"

namespace levels {

/// `json` as compact text, floats shortened as above (no trailing newline).
std::string CompactText(const Json& json);

}  // namespace levels

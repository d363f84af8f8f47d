/*
 * Checks a name byte by byte before it becomes part of a resource path.
 */
#include "progression/resource_name.h"

namespace progression {

bool IsSafeResourceName(std::string_view name) {
  if (name.empty() || name.size() > kMaxResourceNameBytes) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the 0x20 test; as
    // unsigned they pass.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace progression

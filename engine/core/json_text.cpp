/*
 * Parses JSON text into either the sorted or the ordered document type through one shared
 * template, and reports failures in a JsonTextError instead of throwing. A cheap scan of the raw
 * text checks the nesting first; then a ParseWatch follows the parser's events to spot repeated
 * members and count top-level list entries. Describe gives both document types the same short log
 * text.
 */
#include "engine/core/json_text.h"

#include <set>
#include <vector>

#include "platform/format.h"

namespace host {
namespace {

// Tracks the members of every open object (to find a repeated one) and the
// top-level list entry being read (to name it in a message).
class ParseWatch {
 public:
  // `depth` as the parser gives it: 0 for the top-level value, 1 for what
  // sits directly inside it.
  template <typename J>
  bool OnEvent(int depth, nlohmann::detail::parse_event_t event, const J& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    if (depth == 0 && event == Event::array_start) topIsList_ = true;
    // Only values that begin directly inside the top-level list count. In [{"a": 1}, 5] the object
    // makes the index 0 and the 5 makes it 1; the inner 1 lies deeper and is ignored.
    if (depth == 1 && topIsList_ &&
        (event == Event::object_start || event == Event::array_start || event == Event::value)) {
      ++entry_;
    }
    if (event == Event::object_start) open_.emplace_back();
    if (event == Event::object_end && !open_.empty()) open_.pop_back();
    if (event == Event::key && !open_.empty()) {
      const std::string& name = parsed.template get_ref<const std::string&>();
      // Each open object has its own set, so {"a": {"a": 1}} is no repeat. A later repeat does not
      // replace the name already noted.
      if (!open_.back().insert(name).second && repeated_.empty()) repeated_ = name;
    }
    // Returning false would make the parser drop the value from the document.
    return true;
  }

  long long Entry() const { return topIsList_ ? entry_ : -1; }
  const std::string& Repeated() const { return repeated_; }

 private:
  std::vector<std::set<std::string>> open_;
  std::string repeated_;
  long long entry_ = -1;
  bool topIsList_ = false;
};

template <typename J>
std::optional<J> Parse(std::string_view text, JsonTextError& error) {
  // Clears what an earlier call may have left in the caller's error.
  error = {};
  if (JsonNestingDepth(text) > kMaxJsonDepth) {
    error.message = Format("nested deeper than {0} levels", kMaxJsonDepth);
    return std::nullopt;
  }
  ParseWatch watch;
  try {
    J json = J::parse(text, [&watch](int depth, nlohmann::detail::parse_event_t event, J& parsed) {
      return watch.OnEvent(depth, event, parsed);
    });
    // A repeat does not stop the parser, so it is checked once the text has parsed; malformed text
    // is reported as malformed first.
    if (!watch.Repeated().empty()) {
      error.message = Format("the member \"{0}\" appears more than once", watch.Repeated());
      error.entry = watch.Entry();
      return std::nullopt;
    }
    return json;
  } catch (const nlohmann::json::parse_error& e) {
    error.message = e.what();
    error.byte = e.byte;
  } catch (const nlohmann::json::exception& e) {
    // Out-of-range numbers and anything else the parser refuses.
    error.message = e.what();
  }
  error.entry = watch.Entry();
  return std::nullopt;
}

template <typename J>
std::string Describe(const J& value) {
  if (value.is_string()) {
    const std::string& text = value.template get_ref<const std::string&>();
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // message is being written.
    if (text.size() <= 24) return "the string " + value.dump(-1, ' ', false, J::error_handler_t::replace);
    return Format("a string of {0} bytes", text.size());
  }
  if (value.is_number() || value.is_boolean()) return value.dump();
  if (value.is_array()) return Format("a list of {0} entries", value.size());
  if (value.is_object()) return Format("an object of {0} members", value.size());
  return value.type_name();
}

}  // namespace

// Counts brackets without building anything or recursing: [{"a": [1]}] gives 3. Past the limit it
// returns at once with limit + 1, which is enough for the caller's comparison.
int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth test above keeps a stray closing bracket from making the count negative.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error) {
  return Parse<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, JsonTextError& error) {
  return Parse<nlohmann::ordered_json>(text, error);
}

std::string DescribeJsonValue(const nlohmann::json& value) { return Describe(value); }
std::string DescribeJsonValue(const nlohmann::ordered_json& value) { return Describe(value); }

}  // namespace host

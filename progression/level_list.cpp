/*
 * Turns a stored catalogue name into an ordered list of template names and maps a user level onto
 * one of them. Load gets the text from the supplied loadText and hands it to Parse, which keeps
 * the usable names; a failure at either step leads to an attempt with the default catalogue.
 * TemplatePath builds on TemplateIndex, so both wrap round the list the same way.
 */
#include "progression/level_list.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "platform/format.h"
#include "platform/log.h"
#include "progression/resource_name.h"

namespace progression {

std::string LevelList::ResourcePath(std::string_view listName) {
  std::string_view name = IsSafeResourceName(listName) ? listName : kDefaultName;
  return std::string(kFolder) + std::string(name);
}

std::optional<LevelList> LevelList::Parse(std::string_view text, std::string_view pathForLog) {
  host::JsonTextError error;
  // A failed parse becomes a null value here, so root can be inspected either way; the error text
  // decides the outcome.
  nlohmann::json root = host::ParseJsonText(text, error).value_or(nlohmann::json());
  if (!error.message.empty()) {
    host::Log::Error(host::Format("[LevelList.Parse] {0}: {1}", pathForLog, error.message));
    return std::nullopt;
  }
  // The order of the tests matters: root is not const, so root["names"] would insert a missing key
  // into an object and throw on an array.
  if (!root.is_object() || !root.contains("names") || !root["names"].is_array()) {
    host::Log::Error(host::Format("[LevelList.Parse] {0}: expected {\"names\":[...]}", pathForLog));
    return std::nullopt;
  }
  LevelList list;
  for (const nlohmann::json& name : root["names"]) {
    if (name.is_string() && IsSafeResourceName(name.get_ref<const std::string&>())) {
      list.names.push_back(name.get<std::string>());
    } else {
      host::Log::Error(host::Format("[LevelList.Parse] {0}: skipped the template name {1}", pathForLog,
                                    host::DescribeJsonValue(name)));
    }
  }
  if (list.names.empty()) {
    host::Log::Error(host::Format("[LevelList.Parse] {0}: the catalogue has no levels", pathForLog));
    return std::nullopt;
  }
  return list;
}

LevelList LevelList::Load(std::string_view listName, const ResourceText& loadText) {
  if (IsSafeResourceName(listName)) {
    std::string path = ResourcePath(listName);
    if (std::optional<std::string> text = loadText(path)) {
      if (std::optional<LevelList> list = Parse(*text, path)) return *list;
    } else {
      host::Log::Error(host::Format("[LevelList.Load] no catalogue {0}", path));
    }
    // Default is the last resort: returning here keeps the call below from recursing without end
    // when Default itself fails.
    if (listName == kDefaultName) return {};
  } else {
    host::Log::Error("[LevelList.Load] refused a catalogue name that is not a plain name");
  }
  host::Log::Warning(host::Format("[LevelList.Load] playing the catalogue \"{0}\" instead", kDefaultName));
  return Load(kDefaultName, loadText);
}

int LevelList::TemplateIndex(int level) const {
  if (names.empty()) return -1;
  // Levels below 1 count as 1. With 3 names, level 3 gives index 2 and level 4 gives 3 % 3 = 0,
  // the first template again.
  int index = std::max(level, 1) - 1;
  return index % static_cast<int>(names.size());
}

std::string LevelList::TemplatePath(int level) const {
  int index = TemplateIndex(level);
  if (index < 0) return {};
  return std::string(kLevelFolder) + names[static_cast<size_t>(index)];
}

}  // namespace progression

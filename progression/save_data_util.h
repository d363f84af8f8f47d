#pragma once
// The small file layer under the user record: whole text files by a path
// relative to the persistent data folder of the host context's storage.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace progression {

/// A parsed JSON file and how reading it went.
struct JsonLoad {
  /// Unavailable: there is no storage to read from (nothing is damaged).
  enum class Status { Ok, Missing, Damaged, Unavailable };
  Status status = Status::Missing;
  nlohmann::json json;  ///< the document when Ok
  std::string error;    ///< why it is Damaged (read or parse error text)
  std::string bytes;    ///< the file's bytes when it could be read
};

/// Static helpers over the storage of the current host context
/// (`host::HostContext::storage`). Without one every operation logs an error
/// and fails.
class SaveDataUtil {
 public:
  /// The persistent data folder (empty without a storage).
  static std::filesystem::path DataPath();
  /// Whether the file exists.
  static bool Exists(std::string_view path);
  /// Writes `text` and one line break (UTF-8, no byte-order mark) atomically,
  /// creating missing folders. False (logged) when the write failed; the old
  /// file is then untouched.
  [[nodiscard]] static bool Save(std::string_view path, std::string_view text);
  /// The whole file, or none: a missing file logs "次のファイルが存在しません: "
  /// with the full path, an unreadable one its read error.
  static std::optional<std::string> Load(std::string_view path);
  /// Writes `data` as one line of JSON without spaces (see `Save`).
  [[nodiscard]] static bool SaveJson(std::string_view path, const nlohmann::ordered_json& data);
  /// Reads and parses the file. A missing file is Missing without a message;
  /// an unreadable or unparsable one is Damaged with the error logged.
  static JsonLoad LoadJson(std::string_view path);
  /// Deletes the file if it exists; false (logged) when it could not be removed.
  [[nodiscard]] static bool Delete(std::string_view path);
  /// Moves a damaged file aside, keeping its bytes (see `host::Storage::SetAsideDamaged`).
  static std::optional<std::string> SetAside(std::string_view path);
};

}  // namespace progression

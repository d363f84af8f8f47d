#pragma once
// The game's persistent storage: one data folder (the save file, stored
// settings and service logs live there) with whole-file reads and atomic
// whole-file writes, and a small typed key/value settings store flushed
// explicitly to a file in that folder.
//
// Paths given to the file operations are relative to the data folder and use
// "/" between folders. A path that is absolute, contains "..", a backslash or
// a NUL byte is refused with a logged error: stored data never reaches a
// file outside the folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

/// Outcome of reading a whole file.
enum class ReadStatus : std::uint8_t {
  Ok,       ///< the bytes were read
  Missing,  ///< there is no such file (not an error)
  Failed,   ///< the file exists but could not be read (logged as an error)
};

/// A whole file's bytes with how the read went.
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;  ///< empty unless status is Ok
};

/// The data folder and the stored settings of one run of the game.
///
/// The host context owns one (`HostContext::storage`), and the game reaches
/// it only there. Tests create their own in a temporary folder. Not thread-safe:
/// only the game thread uses it.
class Storage {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// File name of the stored settings inside the data folder.
  static constexpr std::string_view kSettingsFile = "settings.json";
  /// How many set-aside copies of one damaged file are kept (oldest go first).
  static constexpr int kKeepDamaged = 3;

  /// Opens the data folder (created if missing) and loads the stored
  /// settings from it. `clock` gives the UTC time used in the names of
  /// set-aside files (the system clock when empty).
  explicit Storage(std::filesystem::path dataFolder, Clock clock = {});
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// The data folder: `dataDirOption` (the program's "--data-dir") when it is
  /// not empty, else `platformDefault` (the platform's per-user folder), else
  /// "drawfight-data" in the working folder.
  static std::filesystem::path ChooseDataFolder(std::string_view dataDirOption,
                                                const std::filesystem::path& platformDefault);

  /// The persistent data folder.
  const std::filesystem::path& DataPath() const { return folder_; }
  /// `relative` joined to the data folder; empty when the path is refused.
  std::filesystem::path FullPath(std::string_view relative) const;

  // --- Files -------------------------------------------------------------

  /// Whether a regular file exists at `relative`.
  bool Exists(std::string_view relative) const;
  /// Reads the whole file. A missing file is not an error; any other failure
  /// (a folder in the way, no permission) is logged and gives Failed.
  ReadResult ReadFile(std::string_view relative) const;
  /// Replaces the file's content with `bytes` atomically: the bytes go to a
  /// temporary file in the same folder, are flushed to the device, and the
  /// temporary file is renamed over the old one. Missing folders are created.
  /// On failure the old file is untouched, the error logged, the failure
  /// counted (`FailedWrites`) and false returned.
  [[nodiscard]] bool WriteFile(std::string_view relative, std::string_view bytes);
  /// How many writes (`WriteFile`, `Save`) failed since the storage was
  /// opened: above 0, the game's progress is not being kept (a read-only
  /// folder, a full disk), and the interface tells the player.
  std::uint64_t FailedWrites() const { return failedWrites_; }
  /// Removes the file; true when it is gone afterwards (also when it never existed).
  [[nodiscard]] bool DeleteFile(std::string_view relative);
  /// Moves a damaged or unreadable file out of the way, keeping its bytes:
  /// it becomes "<name>.damaged-<UTC yyyyMMddTHHmmssZ>" (with "-2", "-3"...
  /// when that name is taken) beside it; only the newest `kKeepDamaged`
  /// copies of that file are kept. Returns the new relative path, or nothing
  /// (logged) when the file could not be moved.
  std::optional<std::string> SetAsideDamaged(std::string_view relative);
  /// Names (not paths) of the entries directly inside the folder `relative`
  /// ("" = the data folder), sorted; empty when there is no such folder.
  std::vector<std::string> ListFolder(std::string_view relative) const;

  // --- Stored settings -----------------------------------------------------

  /// Whether a setting of any type is stored under `key`.
  bool HasKey(std::string_view key) const;
  /// Removes the setting (no effect when absent).
  void DeleteKey(std::string_view key);
  /// Removes every setting.
  void DeleteAll();
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  /// The stored value, or `fallback` when absent or stored with another type.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.f) const;
  /// Writes the settings to `kSettingsFile` (atomically). Changes are only in
  /// memory until then.
  [[nodiscard]] bool Save();

 private:
  using Setting = std::variant<std::string, int, float>;

  void LoadSettings();
  bool WriteFileOnce(std::string_view relative, std::string_view bytes);

  std::filesystem::path folder_;
  Clock clock_;
  std::map<std::string, Setting, std::less<>> settings_;
  std::uint64_t failedWrites_ = 0;
};

/// True when `relative` stays inside the folder it is joined to: not empty,
/// not absolute, no "..", ".", or empty segment, no backslash, NUL or control
/// character.
bool IsSafeRelativePath(std::string_view relative);

}  // namespace host

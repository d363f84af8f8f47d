/*
 * Keeps data as whole files under one folder and holds typed settings in memory, loaded during
 * construction and written back when Save is called. Non-empty relative paths go through FullPath,
 * where an empty result means the path was refused. A write fills a temporary file, flushes it,
 * closes it and renames it over the target, in that order, and a failed write is counted and
 * returned as false. When the settings file cannot be taken completely, it is renamed aside under
 * a time stamp and older copies are pruned, while the entries that did load stay in memory.
 */
#include "engine/core/storage.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/time.h"
#include "engine/core/json_text.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/system.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace host {
namespace fs = std::filesystem;

namespace {

// A stored integer setting must fit an int as written: 18446744073709551615
// is not -1.
bool FitsInt(const nlohmann::json& value) {
  // The JSON library also answers true to is_number_integer for unsigned values, so they are
  // settled here before the signed read below could wrap them. 2147483647 passes and 2147483648
  // does not.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX};
  return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
}

// A stored float setting must be a finite float: 1e300 is not infinity.
bool FitsFloat(const nlohmann::json& value) {
  if (!value.is_number()) return false;
  // The range is checked on the double, before narrowing to float. A number written without a
  // decimal point is accepted too, so {"f": 2} loads as 2.0f.
  const double number = value.get<double>();
  return std::isfinite(number) && std::abs(number) <= double(std::numeric_limits<float>::max());
}

// Pushes written bytes from the C library to the device, so that the rename
// that follows never publishes a file whose content is still only in memory.
bool FlushToDevice(std::FILE* file) {
  // The C library's buffer has to be emptied first, because the device sync below covers only
  // bytes the operating system already holds.
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Makes a rename inside `folder` survive a power loss (best effort: some
// platforms cannot open folders, and the data is already in place).
void FlushFolder(const fs::path& folder) {
#if !defined(_WIN32)
  // Results are ignored here, so a folder that cannot be opened or synced does not turn a finished
  // write into a failure.
  int fd = open(folder.c_str(), O_RDONLY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)folder;
#endif
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  // The stamp has whole-second resolution and fixed-width fields from year down to second, so
  // comparing two stamps as text compares their times. Two calls within one second give the same
  // text, which is why set-aside copies also carry a sequence number.
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  const std::tm parts = host::UtcCalendar(t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Sort key of a set-aside copy: its stamp and its sequence number ("-2" ...),
// so that copies made within one second keep their order.
std::pair<std::string, int> DamagedOrder(std::string_view suffix) {
  // A suffix without a number counts as sequence 1, so "T" gives {T, 1} and "T-2" gives {T, 2}.
  // Comparing the number as an int puts "T-10" after "T-9", which comparing names would not. A
  // suffix whose tail is not all digits is kept whole as the stamp.
  size_t dash = suffix.find('-');
  if (dash == std::string_view::npos) return {std::string(suffix), 1};
  std::string_view digits = suffix.substr(dash + 1);
  if (digits.empty()) return {std::string(suffix), 1};
  int sequence = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return {std::string(suffix), 1};
    // Capping at each digit keeps the next multiplication within int however long the digit run
    // is.
    sequence = std::min(sequence * 10 + (c - '0'), 1'000'000);
  }
  return {std::string(suffix.substr(0, dash)), sequence};
}

// Returns a view into the argument, valid only as long as the caller's text. "a/b/c" gives "a/b",
// and a bare name gives an empty view, which ListFolder takes as the data folder itself.
std::string_view ParentOf(std::string_view relative) {
  size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

std::string_view NameOf(std::string_view relative) {
  size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? relative : relative.substr(slash + 1);
}

}  // namespace

bool IsSafeRelativePath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second pass starts
  // at 2, finds an empty segment and refuses the path. For "a" the start moves to 2, past the size
  // of 1, and the loop ends.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view segment = relative.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      // Without the unsigned cast, bytes of non-ASCII UTF-8 names could be negative where char is
      // signed and be refused as control characters.
      auto u = static_cast<unsigned char>(c);
      // A colon is refused as well, since on Windows it can introduce a drive or an alternate
      // stream.
      if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
    }
    start = end + 1;
  }
  return true;
}

Storage::Storage(fs::path dataFolder, Clock clock)
    : folder_(std::move(dataFolder)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  std::error_code error;
  // An existing folder is not an error. On failure construction still completes, and WriteFileOnce
  // tries to create the folder again on each write.
  fs::create_directories(folder_, error);
  if (error) {
    Log::Error(Format("[Storage.Storage] cannot create the data folder {0}: {1}", folder_.string(),
                      error.message()));
  }
  // Has to come after the folder and the clock are set: loading reads from the folder and may call
  // SetAsideDamaged, which asks the clock for a stamp.
  LoadSettings();
}

Storage::~Storage() = default;

fs::path Storage::ChooseDataFolder(std::string_view dataDirOption, const fs::path& platformDefault) {
  if (!dataDirOption.empty()) return fs::path(std::string(dataDirOption));
  if (!platformDefault.empty()) return platformDefault;
  return fs::path("drawfight-data");
}


fs::path Storage::FullPath(std::string_view relative) const {
  // The check must precede the join, because joining an absolute path with "/" would discard
  // folder_. Callers test for the empty result before touching the disk.
  if (!IsSafeRelativePath(relative)) return {};
  return folder_ / fs::path(std::string(relative));
}

bool Storage::Exists(std::string_view relative) const {
  fs::path path = FullPath(relative);
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

ReadResult Storage::ReadFile(std::string_view relative) const {
  fs::path path = FullPath(relative);
  if (path.empty()) {
    Log::Error(Format("[Storage.ReadFile] refused path \"{0}\"", relative));
    return {ReadStatus::Failed, {}};
  }
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  // Absence is separated from other trouble here, so that a first run without a file is not logged
  // as an error. An existing file of zero length gives Ok with empty bytes.
  if (status.type() == fs::file_type::not_found) return {ReadStatus::Missing, {}};
  if (status.type() != fs::file_type::regular) {
    Log::Error(Format("[Storage.ReadFile] {0} is not a readable file", path.string()));
    return {ReadStatus::Failed, {}};
  }
  // Binary mode keeps the bytes exactly as stored, with no line-ending conversion on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(Format("[Storage.ReadFile] cannot open {0}: {1}", path.string(), std::strerror(errno)));
    return {ReadStatus::Failed, {}};
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error(Format("[Storage.ReadFile] read error in {0}", path.string()));
    return {ReadStatus::Failed, {}};
  }
  return {ReadStatus::Ok, std::move(bytes)};
}

bool Storage::WriteFile(std::string_view relative, std::string_view bytes) {
  const bool written = WriteFileOnce(relative, bytes);
  // WriteFileOnce has several failure exits, and counting here covers them all once. Save goes
  // through this method, so its failures are included.
  if (!written) ++failedWrites_;
  return written;
}

bool Storage::WriteFileOnce(std::string_view relative, std::string_view bytes) {
  fs::path path = FullPath(relative);
  if (path.empty()) {
    Log::Error(Format("[Storage.WriteFile] refused path \"{0}\"", relative));
    return false;
  }
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) {
    Log::Error(Format("[Storage.WriteFile] cannot create the folder {0}: {1}",
                      path.parent_path().string(), error.message()));
    return false;
  }
  // The temporary file sits in the same folder so that the rename is atomic.
  fs::path temporary = path.parent_path() / (path.filename().string() + ".tmp");
  // Mode "wb" truncates, so a temporary file left by an interrupted run is simply overwritten.
  std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
  if (!file) {
    Log::Error(Format("[Storage.WriteFile] cannot write {0}: {1}", temporary.string(), std::strerror(errno)));
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The flush call stands before "&&" so that it runs even after a short write, and the same order
  // below makes sure the file is closed on every path. errno is saved in between because fclose
  // may change it before the message is built.
  written = FlushToDevice(file) && written;
  int savedErrno = errno;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    Log::Error(Format("[Storage.WriteFile] writing {0} failed: {1}", temporary.string(), std::strerror(savedErrno)));
    fs::remove(temporary, error);
    return false;
  }
  // The file is already closed at this point, as Windows generally refuses to rename a file that
  // is still open. Until this call succeeds, the old content remains under the real name.
  fs::rename(temporary, path, error);
  if (error) {
    Log::Error(Format("[Storage.WriteFile] cannot replace {0}: {1}", path.string(), error.message()));
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  FlushFolder(path.parent_path());
  PersistFiles();
  return true;
}

bool Storage::DeleteFile(std::string_view relative) {
  fs::path path = FullPath(relative);
  if (path.empty()) {
    Log::Error(Format("[Storage.DeleteFile] refused path \"{0}\"", relative));
    return false;
  }
  std::error_code error;
  // For an absent file fs::remove returns false without setting an error, so the error code, not
  // the return value, decides the outcome.
  fs::remove(path, error);
  if (error) {
    Log::Error(Format("[Storage.DeleteFile] cannot delete {0}: {1}", path.string(), error.message()));
    return false;
  }
  return true;
}

std::optional<std::string> Storage::SetAsideDamaged(std::string_view relative) {
  fs::path path = FullPath(relative);
  if (path.empty()) {
    Log::Error(Format("[Storage.SetAsideDamaged] refused path \"{0}\"", relative));
    return std::nullopt;
  }
  std::string_view parent = ParentOf(relative);
  std::string prefix = std::string(NameOf(relative)) + ".damaged-";
  // Lists the folder afresh on each call, because it is used both before and after the rename. The
  // result runs from oldest to newest by stamp, then sequence number, then name.
  auto copies = [&] {
    std::vector<std::pair<std::pair<std::string, int>, std::string>> found;
    for (const std::string& name : ListFolder(parent)) {
      if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
        found.push_back({DamagedOrder(std::string_view(name).substr(prefix.size())), name});
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  };

  // A copy made within the same second as earlier ones gets the next
  // sequence number, so the newest copy always sorts last.
  std::string stamp = UtcStamp(clock_());
  int sequence = 0;
  // Takes the highest number in use rather than the count, so pruned copies leave no chance of a
  // reused name. With no copy for this second the name stays bare; with only the bare one present,
  // sequence is 1 and the new name ends in "-2"; if "-2" to "-4" remain, it ends in "-5".
  for (const auto& [order, name] : copies()) {
    if (order.first == stamp) sequence = std::max(sequence, order.second);
  }
  std::string target = std::string(relative) + ".damaged-" + stamp;
  if (sequence > 0) target += "-" + std::to_string(sequence + 1);
  std::error_code error;
  fs::rename(path, FullPath(target), error);
  if (error) {
    Log::Error(Format("[Storage.SetAsideDamaged] cannot move {0} aside: {1}", path.string(), error.message()));
    return std::nullopt;
  }
  Log::Warning(Format("[Storage.SetAsideDamaged] kept the damaged file as {0}", FullPath(target).string()));

  // Drop the oldest copies, but never the one just made (a clock set back
  // would otherwise give it the oldest name).
  auto others = copies();
  std::string targetName(NameOf(target));
  others.erase(std::remove_if(others.begin(), others.end(), [&](const auto& c) { return c.second == targetName; }),
               others.end());
  // FullPath refuses an empty path, so a file directly in the data folder needs its own case.
  fs::path folder = parent.empty() ? folder_ : FullPath(parent);
  // The added 1 stands for the new copy, which was taken out of the list. With three others, i = 0
  // gives 3 < 4 and removes the oldest, then i = 1 gives 4 < 4 and stops, leaving two plus the new
  // one.
  for (size_t i = 0; i + kKeepDamaged < others.size() + 1; ++i) fs::remove_all(folder / others[i].second, error);
  return target;
}

std::vector<std::string> Storage::ListFolder(std::string_view relative) const {
  fs::path path = relative.empty() ? folder_ : FullPath(relative);
  std::vector<std::string> names;
  std::error_code error;
  if (path.empty() || !fs::is_directory(path, error)) return names;
  // Uses the error-code forms of opening and advancing so that nothing is thrown for a file system
  // error. If advancing fails midway, the names gathered so far are returned.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no specified order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// --- Stored settings ---------------------------------------------------------

bool Storage::HasKey(std::string_view key) const { return settings_.find(key) != settings_.end(); }

void Storage::DeleteKey(std::string_view key) {
  auto it = settings_.find(key);
  if (it != settings_.end()) settings_.erase(it);
}

void Storage::DeleteAll() { settings_.clear(); }

void Storage::SetString(std::string_view key, std::string_view value) {
  // Replaces the earlier value together with its type: a key that held an int holds text
  // afterwards, and GetInt then returns its fallback.
  settings_.insert_or_assign(std::string(key), Setting(std::string(value)));
}
void Storage::SetInt(std::string_view key, int value) { settings_.insert_or_assign(std::string(key), Setting(value)); }
void Storage::SetFloat(std::string_view key, float value) {
  settings_.insert_or_assign(std::string(key), Setting(value));
}

std::string Storage::GetString(std::string_view key, std::string_view fallback) const {
  auto it = settings_.find(key);
  if (it == settings_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
  return std::get<std::string>(it->second);
}

int Storage::GetInt(std::string_view key, int fallback) const {
  auto it = settings_.find(key);
  if (it == settings_.end() || !std::holds_alternative<int>(it->second)) return fallback;
  return std::get<int>(it->second);
}

float Storage::GetFloat(std::string_view key, float fallback) const {
  auto it = settings_.find(key);
  // No conversion takes place between the numeric types, so a value stored as int 3 is not read as
  // 3.0f but gives the fallback.
  if (it == settings_.end() || !std::holds_alternative<float>(it->second)) return fallback;
  return std::get<float>(it->second);
}

// The settings file is one JSON object: each key maps to {"s": text},
// {"i": integer} or {"f": number}, so that the type survives a round trip.
bool Storage::Save() {
  // The ordered object keeps insertion order, and the map is walked in key order, so equal
  // settings give identical file text.
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const auto& [key, value] : settings_) {
    if (const auto* s = std::get_if<std::string>(&value)) root[key] = {{"s", *s}};
    if (const auto* i = std::get_if<int>(&value)) root[key] = {{"i", *i}};
    // The shortest text that reads back as the same float: 0.1f is written
    // "0.1", not as the digits of its double widening.
    if (const auto* f = std::get_if<float>(&value)) root[key] = {{"f", std::strtod(ToText(*f).c_str(), nullptr)}};
  }
  // With the replace handler, text that is not valid UTF-8 is written with replacement characters
  // instead of making dump throw. Those bytes therefore do not come back unchanged on the next
  // load.
  std::string text = root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  return WriteFile(kSettingsFile, text);
}

void Storage::LoadSettings() {
  settings_.clear();
  ReadResult read = ReadFile(kSettingsFile);
  // No settings file yet is a normal start: the store stays empty and nothing is logged or moved.
  if (read.status == ReadStatus::Missing) return;
  nlohmann::json root;
  std::string problem;
  if (read.status == ReadStatus::Failed) {
    problem = "unreadable";
  } else {
    JsonTextError error;
    std::optional<nlohmann::json> parsed = ParseJsonText(read.bytes, error);
    if (!parsed) {
      problem = error.message;
    } else if (!parsed->is_object()) {
      problem = "not a JSON object";
    } else {
      root = std::move(*parsed);
    }
  }
  if (problem.empty()) {
    for (const auto& [key, entry] : root.items()) {
      if (!entry.is_object() || entry.size() != 1) {
        // A bad entry does not end the loop, so the good ones around it still load. In
        // {"a":{"i":5},"b":{"i":3000000000}}, "a" becomes 5, "b" exceeds int, and the file is set
        // aside. When several entries are bad, the log names the last one met.
        problem = "bad entry \"" + key + "\"";
        continue;
      }
      // Reading the first member is valid because the size check above guarantees exactly one.
      const std::string& type = entry.begin().key();
      const nlohmann::json& value = entry.begin().value();
      if (type == "s" && value.is_string()) {
        settings_.emplace(key, Setting(value.get<std::string>()));
      } else if (type == "i" && FitsInt(value)) {
        settings_.emplace(key, Setting(value.get<int>()));
      } else if (type == "f" && FitsFloat(value)) {
        settings_.emplace(key, Setting(value.get<float>()));
      } else {
        problem = "bad entry \"" + key + "\"";
      }
    }
  }
  if (problem.empty()) return;
  // Whatever could not be taken stays on disk beside the fresh file.
  Log::Error(Format("[Storage.LoadSettings] {0}: {1}", FullPath(kSettingsFile).string(), problem));
  // The result can be dropped because SetAsideDamaged logs its own failure. After a successful
  // move the loaded entries exist only in memory until Save writes a new file.
  SetAsideDamaged(kSettingsFile);
}

}  // namespace host

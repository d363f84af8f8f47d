/*
 * Appends analytics records to a log file that is opened on first need and moved aside when the
 * next line would overflow it. `PollCheck` and `WriteLine` both go through `Open`, so a failed
 * open is tried again on the next call. `size_` follows the file's length and decides when to
 * rotate.
 */
#include "services/JsonLinesAnalytics.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log.h"

namespace drawfight {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

bool JsonLinesAnalytics::Open() {
  if (file_) return true;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::filesystem::path path = folder_ / kFileName;
  file_ = std::fopen(path.string().c_str(), "ab");
  if (!file_) {
    host::Log::Warning("[JsonLinesAnalytics.Open] cannot write " + path.string());
    return false;
  }
  // Append mode keeps the lines of earlier runs, so the count starts from the size on disk.
  const auto size = std::filesystem::file_size(path, error);
  size_ = error ? 0 : size;
  return true;
}

std::optional<AnalyticsService::CheckResult> JsonLinesAnalytics::PollCheck() {
  if (!checkStarted_) return std::nullopt;
  return Open() ? CheckResult{true, "Available"} : CheckResult{false, "UnavailableOther"};
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  WriteLine(nlohmann::json{{"user_property", name}, {"value", value}}.dump());
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<Param>& params) {
  nlohmann::ordered_json line = {{"event", name}};
  for (const Param& p : params) {
    // Assigned by key: a parameter with a repeated name overwrites the earlier value.
    std::visit([&](const auto& v) { line[p.name] = v; }, p.value);
  }
  WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
  // With a limit of 100 and 90 bytes written, a 12-byte line needs 13 with its newline and rotates
  // first. An empty file is not rotated, so a line longer than the limit is still written.
  if (file_ && size_ + line.size() + 1 > maxBytes_ && size_ > 0) {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    std::filesystem::rename(folder_ / kFileName, folder_ / kOldFileName, error);
    if (error) {
      // Starting afresh keeps the bound when the old log cannot be moved.
      host::Log::Warning("[JsonLinesAnalytics.WriteLine] cannot rotate: " + error.message());
      std::filesystem::remove(folder_ / kFileName, error);
    }
  }
  if (!Open()) return;
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
  size_ += line.size() + 1;
}

}  // namespace drawfight

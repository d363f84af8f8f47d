/*
 * Passes whole-file reads and writes to the storage of the current host context and adds a JSON
 * layer on top. Each operation fetches the storage anew through StorageFor and keeps no state
 * between calls, so a context has to be current at the time of the call. SaveJson goes through
 * Save, while LoadJson reads the storage directly because it must tell a missing file from a
 * damaged one, which Load reports alike as none.
 */
#include "progression/save_data_util.h"

#include "platform/format.h"
#include "platform/log.h"
#include "engine/core/context.h"
#include "engine/core/json_text.h"
#include "engine/core/storage.h"

namespace progression {
namespace {

// Logs the caller's operation name when either the context or its storage is absent, so callers
// only test for null. The storage stays owned by the context.
host::Storage* StorageFor(const char* operation) {
  host::HostContext* context = host::HostContext::TryCurrent();
  host::Storage* storage = context ? context->storage.get() : nullptr;
  if (!storage) host::Log::Error(host::Format("[SaveDataUtil.{0}] there is no storage", operation));
  return storage;
}

}  // namespace

std::filesystem::path SaveDataUtil::DataPath() {
  host::Storage* storage = StorageFor("DataPath");
  return storage ? storage->DataPath() : std::filesystem::path();
}

bool SaveDataUtil::Exists(std::string_view path) {
  host::Storage* storage = StorageFor("Exists");
  return storage && storage->Exists(path);
}

bool SaveDataUtil::Save(std::string_view path, std::string_view text) {
  host::Storage* storage = StorageFor("Save");
  if (!storage) return false;
  std::string bytes(text);
  bytes += '\n';
  return storage->WriteFile(path, bytes);
}

std::optional<std::string> SaveDataUtil::Load(std::string_view path) {
  host::Storage* storage = StorageFor("Load");
  if (!storage) return std::nullopt;
  host::ReadResult read = storage->ReadFile(path);
  if (read.status == host::ReadStatus::Missing) {
    host::Log::Error("次のファイルが存在しません: " + storage->FullPath(path).string());
  }
  if (read.status != host::ReadStatus::Ok) return std::nullopt;
  // The move is needed to avoid a copy: a member of a local is not moved implicitly on return.
  return std::move(read.bytes);
}

bool SaveDataUtil::SaveJson(std::string_view path, const nlohmann::ordered_json& data) {
  // Invalid UTF-8 in a string is written as U+FFFD rather than failing the save.
  return Save(path, data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

JsonLoad SaveDataUtil::LoadJson(std::string_view path) {
  JsonLoad result;
  host::Storage* storage = StorageFor("LoadJson");
  if (!storage) {
    result.status = JsonLoad::Status::Unavailable;
    result.error = "there is no storage";
    return result;
  }
  host::ReadResult read = storage->ReadFile(path);
  // The status is still Missing here, its initial value.
  if (read.status == host::ReadStatus::Missing) return result;
  // Set before the remaining checks, so a failed read and a failed parse both leave it in place;
  // only a successful parse below replaces it with Ok.
  result.status = JsonLoad::Status::Damaged;
  if (read.status == host::ReadStatus::Failed) {
    result.error = "the file cannot be read";
    return result;
  }
  // Stored before parsing, so the caller still has the original bytes when the text turns out not
  // to be JSON.
  result.bytes = std::move(read.bytes);
  host::JsonTextError error;
  if (std::optional<nlohmann::json> json = host::ParseJsonText(result.bytes, error)) {
    result.json = std::move(*json);
    result.status = JsonLoad::Status::Ok;
  } else {
    result.error = error.message;
    host::Log::Error(host::Format("[SaveDataUtil.LoadJson] {0}: {1}", storage->FullPath(path).string(), error.message));
  }
  return result;
}

bool SaveDataUtil::Delete(std::string_view path) {
  host::Storage* storage = StorageFor("Delete");
  return storage && storage->DeleteFile(path);
}

std::optional<std::string> SaveDataUtil::SetAside(std::string_view path) {
  host::Storage* storage = StorageFor("SetAside");
  if (!storage) return std::nullopt;
  return storage->SetAsideDamaged(path);
}

}  // namespace progression

#pragma once
// Whole-file writes, appends and reads off the game thread, one after another
// in submission order, each reported to its callback on the game thread.
//
// With threads, one worker does the file work and `Poll` (called once a
// frame) delivers the finished items' callbacks in order. Without threads
// (the browser build, or `Mode::Threadless`), `Poll` does the queued work
// itself; the files come out byte for byte the same. The game thread never
// waits on the worker, except in the destructor, which finishes what is queued.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

class FileWriter {
 public:
  enum class Mode { Thread, Threadless };
  /// Null error: the operation succeeded.
  using Completion = std::function<void(const std::optional<std::string>& error)>;
  /// The file's bytes (none when it could not be read) and the error.
  using LoadCompletion = std::function<void(std::optional<std::string> bytes, const std::optional<std::string>& error)>;

  /// Files live under `folder`; every path given is relative to it and
  /// checked like a stored path (no "..", not absolute). `Mode::Thread` falls
  /// back to threadless where the build has no threads.
  explicit FileWriter(std::filesystem::path folder, Mode mode = Mode::Thread);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// Whether a worker thread does the file work.
  bool Threaded() const;

  /// Replaces the file with `bytes` (atomically: a temporary file renamed
  /// over it); missing folders are created.
  void SaveAsync(std::string_view path, std::string bytes, Completion onComplete = {});
  /// Adds `bytes` at the end of the file (created when missing).
  void AppendAsync(std::string_view path, std::string bytes, Completion onComplete = {});
  /// Reads the whole file, after every write queued before it.
  void LoadBinaryAsync(std::string_view path, LoadCompletion onComplete);

  /// On the game thread, once a frame: delivers the callbacks of finished
  /// items in submission order (threadless: does the queued work first).
  void Poll();
  /// No item is queued, in progress or waiting for its callback.
  bool Idle() const;
  /// Finishes every queued item and delivers its callback (blocks: for the
  /// end of a run and for tests, never inside a frame).
  void Flush();

  /// One queued operation (defined with the worker).
  struct Item;

 private:
  struct Shared;

  void Submit(std::unique_ptr<Item> item);

  std::filesystem::path folder_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace corvel

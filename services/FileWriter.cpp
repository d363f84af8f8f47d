/*
 * Saves, appends and loads files under one folder without making the caller wait. Each request
 * becomes an item in a first-in, first-out queue; a worker thread does the file work, or Poll does
 * it when there is no worker. Completions run inside Poll in both modes, on the thread that calls
 * it, so the owner must keep polling to receive results. Flush, and with it the destructor, drains
 * everything.
 */
#include "services/FileWriter.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/storage.h"

#if DRAWFIGHT_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace corvel {

// One request and its result. Whoever takes it out of a queue owns it alone, so its fields need no
// lock during the file work.
struct FileWriter::Item {
  enum class Kind { Save, Append, Load };
  Kind kind = Kind::Save;
  std::filesystem::path fullPath;  ///< empty: the path was refused
  std::string relativePath;
  std::string bytes;               ///< what to write, or what was read
  bool readOk = false;
  std::optional<std::string> error;
  Completion onComplete;
  LoadCompletion onLoad;
};

namespace {

using Item = FileWriter::Item;

// Writes beside the target and then renames over it, so a failed write leaves the previous file as
// it was. For "a.json" the bytes first go to "a.json.writing".
std::optional<std::string> WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create the folder of " + path.string() + ": " + ec.message();
  std::filesystem::path temporary = path;
  temporary += ".writing";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + temporary.string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return "cannot write " + temporary.string();
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return "cannot replace " + path.string();
  }
  return std::nullopt;
}

std::optional<std::string> AppendTo(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create the folder of " + path.string() + ": " + ec.message();
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return "cannot open " + path.string();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) return "cannot write " + path.string();
  return std::nullopt;
}

/// The file work of one item; touches nothing but the item and its file.
void DoWork(Item& item) {
  // A refused path fails here like any other error, so its completion still arrives through Poll
  // and not from the submitting call.
  if (item.fullPath.empty()) {
    item.error = "refused path " + item.relativePath;
    return;
  }
  switch (item.kind) {
    case Item::Kind::Save: item.error = WriteWhole(item.fullPath, item.bytes); break;
    case Item::Kind::Append: item.error = AppendTo(item.fullPath, item.bytes); break;
    case Item::Kind::Load: {
      std::ifstream in(item.fullPath, std::ios::binary);
      if (!in) {
        item.error = "cannot open " + item.fullPath.string();
        break;
      }
      item.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) {
        item.error = "cannot read " + item.fullPath.string();
        break;
      }
      item.readOk = true;
      break;
    }
  }
}

void Deliver(Item& item) {
  if (item.kind == Item::Kind::Load) {
    if (item.onLoad) item.onLoad(item.readOk ? std::optional<std::string>(std::move(item.bytes)) : std::nullopt, item.error);
  } else if (item.onComplete) {
    item.onComplete(item.error);
  }
}

}  // namespace

// The queue between the game thread and the worker. `waiting` is touched by
// both under the lock; `done` likewise; callbacks run outside it.
struct FileWriter::Shared {
  std::deque<std::unique_ptr<Item>> waiting;
  std::deque<std::unique_ptr<Item>> done;
  // Without this count, an item being worked on would be in neither queue and the writer would
  // look idle too early.
  int busy = 0;  ///< items taken by the worker and not yet in `done`
  bool stop = false;
#if DRAWFIGHT_THREADS
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::thread worker;
#endif

  void Run() {
#if DRAWFIGHT_THREADS
    std::unique_lock lock(mutex);
    while (true) {
      // Stopping alone does not end the loop: items still waiting are worked off first.
      wake.wait(lock, [this] { return stop || !waiting.empty(); });
      if (waiting.empty()) return;  // stopping, and nothing left to do
      std::unique_ptr<Item> item = std::move(waiting.front());
      waiting.pop_front();
      ++busy;
      // The lock is released during the file work so that submitting and polling never wait for
      // the disk.
      lock.unlock();
      DoWork(*item);
      lock.lock();
      --busy;
      done.push_back(std::move(item));
      finished.notify_all();
    }
#endif
  }
};

FileWriter::FileWriter(std::filesystem::path folder, Mode mode)
    : folder_(std::move(folder)), shared_(std::make_shared<Shared>()) {
#if DRAWFIGHT_THREADS
  // The thread gets a raw pointer, which stays valid because the destructor joins it before the
  // shared state is released.
  if (mode == Mode::Thread) shared_->worker = std::thread([shared = shared_.get()] { shared->Run(); });
#else
  (void)mode;
#endif
}

// Delivers all outstanding completions on the destroying thread first, then stops the worker.
// Anything the callbacks use must therefore still be alive at this point.
FileWriter::~FileWriter() {
  Flush();
#if DRAWFIGHT_THREADS
  if (shared_->worker.joinable()) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stop = true;
    }
    shared_->wake.notify_all();
    shared_->worker.join();
  }
#endif
}

bool FileWriter::Threaded() const {
#if DRAWFIGHT_THREADS
  return shared_->worker.joinable();
#else
  return false;
#endif
}

void FileWriter::Submit(std::unique_ptr<Item> item) {
  // The full path stays empty when the relative path is refused; DoWork reads that as the mark of
  // a refusal.
  if (host::IsSafeRelativePath(item->relativePath)) item->fullPath = folder_ / item->relativePath;
#if DRAWFIGHT_THREADS
  if (Threaded()) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->waiting.push_back(std::move(item));
    }
    shared_->wake.notify_one();
    return;
  }
#endif
  shared_->waiting.push_back(std::move(item));
}

void FileWriter::SaveAsync(std::string_view path, std::string bytes, Completion onComplete) {
  auto item = std::make_unique<Item>();
  item->kind = Item::Kind::Save;
  item->relativePath = std::string(path);
  item->bytes = std::move(bytes);
  item->onComplete = std::move(onComplete);
  Submit(std::move(item));
}

void FileWriter::AppendAsync(std::string_view path, std::string bytes, Completion onComplete) {
  auto item = std::make_unique<Item>();
  item->kind = Item::Kind::Append;
  item->relativePath = std::string(path);
  item->bytes = std::move(bytes);
  item->onComplete = std::move(onComplete);
  Submit(std::move(item));
}

void FileWriter::LoadBinaryAsync(std::string_view path, LoadCompletion onComplete) {
  auto item = std::make_unique<Item>();
  item->kind = Item::Kind::Load;
  item->relativePath = std::string(path);
  item->onLoad = std::move(onComplete);
  Submit(std::move(item));
}

// Takes the finished items in one swap and delivers them after the lock is released, so a callback
// may submit new work without a deadlock.
void FileWriter::Poll() {
  std::deque<std::unique_ptr<Item>> finished;
#if DRAWFIGHT_THREADS
  if (Threaded()) {
    std::lock_guard lock(shared_->mutex);
    finished.swap(shared_->done);
  }
#endif
  if (!Threaded()) {
    // Only what is queued now: a callback that queues more waits for the next poll.
    finished.swap(shared_->waiting);
    // All file work of the batch is done before the first callback runs, in queue order, so a load
    // queued after a save reads the saved bytes.
    for (std::unique_ptr<Item>& item : finished) DoWork(*item);
  }
  for (std::unique_ptr<Item>& item : finished) Deliver(*item);
}

bool FileWriter::Idle() const {
#if DRAWFIGHT_THREADS
  if (Threaded()) {
    std::lock_guard lock(shared_->mutex);
    // Finished but undelivered items count as work, since their completions have not run yet.
    return shared_->waiting.empty() && shared_->done.empty() && shared_->busy == 0;
  }
#endif
  return shared_->waiting.empty();
}

// Loops because a completion may queue more work; it returns only once a pass leaves nothing
// behind, so callbacks that always resubmit would keep it running.
void FileWriter::Flush() {
  while (!Idle()) {
#if DRAWFIGHT_THREADS
    if (Threaded()) {
      std::unique_lock lock(shared_->mutex);
      // Waits for the file work only, not for an empty `done` queue, which the Poll below has to
      // empty itself.
      shared_->finished.wait(lock, [this] { return shared_->waiting.empty() && shared_->busy == 0; });
    }
#endif
    Poll();
  }
}

}  // namespace corvel

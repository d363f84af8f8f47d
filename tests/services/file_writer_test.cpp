/*
 * Checks that saves, appends and loads run in the order they were queued, both on a worker thread
 * and without one, and that their callbacks run only when the writer is polled. Each test writes
 * into its own temporary folder, then reads the files directly instead of through the writer.
 * Before reading, it either polls until the writer is idle or destroys it, because the work may
 * still be under way until then. The callbacks refer to local variables, which therefore have to
 * outlive the polling.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/FileWriter.h"
#include "tests/support/SteppingFixture.h"

namespace {

using corvel::FileWriter;

// Binary mode keeps line ends as written. A file that cannot be opened reads as an empty string,
// so it fails any comparison with expected text.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls as the frame loop would, without waiting on the worker.
void PollUntilIdle(FileWriter& writer) {
  // The limit on the number of polls turns a stuck writer into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 1'000'000 && !writer.Idle(); ++i) writer.Poll();
  // Gives callbacks still waiting when the loop ends a last chance to run.
  writer.Poll();
}

// The parameter is the writer's mode, so each TEST_P below runs once with the thread and once
// without.
class FileWriterTest : public ::testing::TestWithParam<FileWriter::Mode> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(FileWriterTest, WritesInSubmissionOrderAndCallsBackInOrder) {
  FileWriter writer(dir_.Path(), GetParam());
  std::vector<std::string> calls;
  // Each callback records its number, or the error text in its place, so one comparison checks
  // order and success and shows the message on failure. The folder a does not exist yet, so the
  // writer has to create it.
  writer.SaveAsync("a/file.txt", "first", [&](const std::optional<std::string>& e) { calls.push_back(e ? *e : "1"); });
  writer.SaveAsync("a/file.txt", "second", [&](const std::optional<std::string>& e) { calls.push_back(e ? *e : "2"); });
  writer.AppendAsync("log.jsonl", "x\n", [&](const std::optional<std::string>& e) { calls.push_back(e ? *e : "3"); });
  writer.AppendAsync("log.jsonl", "y\n", [&](const std::optional<std::string>& e) { calls.push_back(e ? *e : "4"); });
  std::optional<std::string> read;
  writer.LoadBinaryAsync("a/file.txt", [&](std::optional<std::string> bytes, const std::optional<std::string>& e) {
    read = bytes;
    calls.push_back(e ? *e : "5");
  });
  EXPECT_TRUE(calls.empty()) << "callbacks come only from Poll, on the game thread";
  PollUntilIdle(writer);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(ReadAll(dir_.Path() / "a/file.txt"), "second");
  EXPECT_EQ(ReadAll(dir_.Path() / "log.jsonl"), "x\ny\n");
  EXPECT_EQ(read, "second") << "a read sees every write queued before it";
  // No file with the .writing suffix may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "a/file.txt.writing"));
}

TEST_P(FileWriterTest, ErrorsReachTheCallbackAndTheQueueMovesOn) {
  FileWriter writer(dir_.Path(), GetParam());
  std::vector<bool> failed;
  auto note = [&](const std::optional<std::string>& e) { failed.push_back(e.has_value()); };
  // A path that climbs out of the folder and an absolute one must both be refused, without holding
  // up the valid save behind them.
  writer.SaveAsync("../escape.txt", "no", note);
  writer.SaveAsync("/abs.txt", "no", note);
  writer.SaveAsync("ok.txt", "yes", note);
  bool loadFailed = false;
  writer.LoadBinaryAsync("missing.txt", [&](std::optional<std::string> bytes, const std::optional<std::string>& e) {
    // A failed load must deliver an error and no bytes; either one alone does not pass.
    loadFailed = !bytes && e;
  });
  PollUntilIdle(writer);
  EXPECT_EQ(failed, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(loadFailed);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "escape.txt"));
  EXPECT_EQ(ReadAll(dir_.Path() / "ok.txt"), "yes");
}

TEST_P(FileWriterTest, DestructionFinishesWhatIsQueued) {
  {
    FileWriter writer(dir_.Path(), GetParam());
    // Nothing polls here, so the destructor at the end of the block has to complete all 50
    // appends. Comparing the whole text also proves their order.
    for (int i = 0; i < 50; ++i) writer.AppendAsync("many.txt", std::to_string(i) + ",");
  }
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += std::to_string(i) + ",";
  EXPECT_EQ(ReadAll(dir_.Path() / "many.txt"), expected);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FileWriterTest,
                         ::testing::Values(FileWriter::Mode::Thread, FileWriter::Mode::Threadless),
                         [](const auto& info) { return info.param == FileWriter::Mode::Thread ? "Thread" : "Threadless"; });

TEST(FileWriterModes, ThreadlessAndThreadedGiveTheSameBytes) {
  testing_support::TempDir a, b;
  // The pairs hold pointers so that the loop works on a and b themselves.
  for (auto [mode, dir] : {std::pair{FileWriter::Mode::Thread, &a}, std::pair{FileWriter::Mode::Threadless, &b}}) {
    FileWriter writer(dir->Path(), mode);
    for (int i = 0; i < 20; ++i) {
      // Each save replaces the one before, with sizes growing from 0, an empty file, to 19 * 37 =
      // 703 bytes.
      writer.SaveAsync("whole.txt", std::string(static_cast<size_t>(i * 37), static_cast<char>('a' + i)));
      writer.AppendAsync("lines.txt", "line " + std::to_string(i) + "\n");
    }
    PollUntilIdle(writer);
  }
  EXPECT_EQ(ReadAll(a.Path() / "whole.txt"), ReadAll(b.Path() / "whole.txt"));
  EXPECT_EQ(ReadAll(a.Path() / "lines.txt"), ReadAll(b.Path() / "lines.txt"));
  // Two missing files would also compare equal, so the size of the last save is checked as well.
  EXPECT_EQ(ReadAll(a.Path() / "whole.txt").size(), 19u * 37u);
}

}  // namespace

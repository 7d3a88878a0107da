// The writer thread behind the stores: the newest content of each file ends
// on disk, a failure comes back with its problem, the writer finishes every
// queued write before it goes, and a store reports a failed write on its own
// thread: at the next frame after the write ended, or when it goes.
#include "engine/storage/file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/json_file_store.h"
#include "engine/storage/save_store.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A non-empty folder where the temporary file of `file` would go: every write of it fails, root or not.
  static fs::path BlockWrites(const fs::path& file) {
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid()));
    fs::create_directories(temp / "in-the-way");
    return temp;
  }
  test_support::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
};

TEST_F(FileWriterTest, TheNewestContentOfEachFileEndsOnDisk) {
  engine::FileWriter writer;
  engine::FileWriter::Slot a(dir / "a.json"), b(dir / "b.json");
  writer.Write(a, "1", 1);
  writer.Write(b, "x", 1);
  writer.Write(a, "2", 2);
  writer.Write(a, "3", 3);
  writer.Wait(a);
  writer.Wait(b);
  EXPECT_EQ(Read(dir / "a.json"), "3");
  EXPECT_EQ(Read(dir / "b.json"), "x");
  const engine::FileWriter::Outcome outcome = writer.Finished(a);
  EXPECT_EQ(outcome.number, 3u);
  EXPECT_EQ(outcome.problem, "");
  writer.Forget(a);
  writer.Forget(b);
}

TEST_F(FileWriterTest, AFailedWriteComesBackWithItsProblemAndALaterOneCanSucceed) {
  engine::FileWriter writer;
  const fs::path file = dir / "saves.json";
  engine::FileWriter::Slot slot(file);
  const fs::path blocker = BlockWrites(file);
  writer.Write(slot, "{}", 1);
  writer.Wait(slot);
  engine::FileWriter::Outcome outcome = writer.Finished(slot);
  EXPECT_EQ(outcome.number, 1u);
  EXPECT_NE(outcome.problem.find("cannot create"), std::string::npos) << outcome.problem;
  EXPECT_FALSE(fs::exists(file));

  fs::remove_all(blocker);
  writer.Write(slot, "{\"a\": 1}", 2);
  writer.Wait(slot);
  outcome = writer.Finished(slot);
  EXPECT_EQ(outcome.number, 2u);
  EXPECT_EQ(outcome.problem, "");
  EXPECT_EQ(Read(file), "{\"a\": 1}");
  writer.Forget(slot);
}

TEST_F(FileWriterTest, GoingAwayFinishesEveryQueuedWrite) {
  std::vector<std::unique_ptr<engine::FileWriter::Slot>> slots;
  const std::string big(256 * 1024, 'x');
  {
    engine::FileWriter writer;
    for (int i = 0; i < 8; ++i) {
      slots.push_back(std::make_unique<engine::FileWriter::Slot>(dir / ("file-" + std::to_string(i))));
      writer.Write(*slots.back(), big + std::to_string(i), 1);
    }
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Read(dir / ("file-" + std::to_string(i))), big + std::to_string(i)) << i;
}

TEST_F(FileWriterTest, AStoreThatGoesLeavesItsLastChangeOnDisk) {
  const std::string big(512 * 1024, 'x');
  {
    engine::JsonFileStore store(dir / "saves.json");
    for (int i = 1; i <= 20; ++i) {
      store.Set("blob", big);
      store.Set("HighScore", i);
    }
  }
  engine::JsonFileStore again(dir / "saves.json");
  EXPECT_EQ(again.GetInteger<int>("HighScore"), 20);
  EXPECT_EQ(again.Get("blob"), big);
}

TEST_F(FileWriterTest, AFailedSaveIsToldByTheFirstFrameAfterItsWriteEnds) {
  auto options = test_support::QuietOptions();
  options.dataDir = dir;
  test_support::TestApp app(options);
  app.Load([](engine::Scene&) {});
  BlockWrites(dir / "saves.json");
  engine::SaveStore::Save("HighScore", 3000);
  EXPECT_EQ(engine::SaveStore::Load("HighScore", 0), 3000) << "read back at once, whatever the disk does";
  // The write ends on the writer's thread; the frame after it ends tells it.
  for (int frame = 0; frame < 5000 && app.Log().WarningCount() == 0; ++frame) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(app.Log().WarningCount(), 1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, (dir / "saves.json").string() + " cannot be written"));
  app.Step(3);
  EXPECT_EQ(app.Log().WarningCount(), 1) << "told once";
  EXPECT_TRUE(app.App().GetSaveFile().Unsaved());
}

}  // namespace

// Preferences and the save store on disk: values survive an app restart,
// a write killed half-way leaves the previous file readable, and a corrupt
// file is reported, moved aside and replaced by an empty store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/storage/json_file_store.h"
#include "engine/storage/preferences.h"
#include "engine/storage/save_store.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/storage-test-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }
  engine::AppOptions Options() {
    auto o = test_support::QuietOptions();
    o.dataDir = dir;
    return o;
  }
  fs::path dir;
};

TEST_F(StorageTest, ValuesSurviveARestartOnTheSameDataFolder) {
  {
    test_support::TestApp app(Options());
    EXPECT_FALSE(engine::Preferences::HasKey("gdpr_accept"));
    EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept"), 0);
    engine::Preferences::SetInt("gdpr_accept", 1);
    engine::SaveStore::Save("HighScore", 4200);
  }
  test_support::TestApp again(Options());
  EXPECT_TRUE(engine::Preferences::HasKey("gdpr_accept"));
  EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept"), 1);
  EXPECT_EQ(engine::SaveStore::Load("HighScore", 0), 4200);
  EXPECT_EQ(engine::SaveStore::Load("Missing", 17), 17);
  EXPECT_EQ(engine::SaveStore::Load<std::string>("HighScore", "wrong kind"), "wrong kind");
}

TEST_F(StorageTest, ACorruptPreferencesFileIsReportedMovedAsideAndTheAppGoesOnEmpty) {
  const fs::path file = dir / "preferences.json";
  std::ofstream(file) << "{\"gdpr_accept\": 1,";  // cut short
  test_support::TestApp app(Options());
  EXPECT_FALSE(engine::Preferences::HasKey("gdpr_accept"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, file.string() + " is not valid JSON"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);
  const fs::path aside = dir / "preferences.json.corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  std::ifstream in(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"gdpr_accept\": 1,");
  engine::Preferences::SetInt("ccpa_accept", 0);
  EXPECT_TRUE(engine::Preferences::HasKey("ccpa_accept"));
}

TEST_F(StorageTest, AFileHoldingSomethingOtherThanAnObjectIsTreatedAsCorrupt) {
  std::ofstream(dir / "saves.json") << "[1, 2, 3]";
  test_support::TestApp app(Options());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "does not hold a JSON object"));
  EXPECT_TRUE(fs::exists(dir / "saves.json.corrupt-1"));
}

TEST_F(StorageTest, AWriterKilledMidSaveLeavesThePreviousFileReadable) {
  const fs::path file = dir / "saves.json";
  {
    engine::JsonFileStore store(file);
    store.Set("HighScore", 1);
  }
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Large values make each write take long enough to be cut in the middle.
      engine::JsonFileStore store(file);
      std::string big(1 << 20, 'x');
      for (int i = 2;; ++i) {
        store.Set("blob", big);
        store.Set("HighScore", i);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::ifstream in(file);
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": the save file is half-written";
    EXPECT_GE(parsed.value("HighScore", 0), 1);
  }
}

}  // namespace

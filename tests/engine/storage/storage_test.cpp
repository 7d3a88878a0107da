// Preferences and the save store on disk: values survive an app restart,
// a write killed half-way leaves the previous file readable, a corrupt file
// (bad JSON, no regular file, too large, nested too deep) is reported, moved
// aside and replaced by an empty store, an integer that does not fit reads as
// absent, and a store that cannot be written keeps the run's values. Saving
// a value the file already holds a key for allocates nothing on the thread
// that saves, as a best score saved in a frame must not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/bounded_file.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "engine/storage/json_file_store.h"
#include "engine/storage/preferences.h"
#include "engine/storage/save_store.h"
#include "tests/support/test_app.h"
#include "tests/support/web_skip.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a new folder of its own. Apps built one after another from Options() share it, so
// a second app stands for a restart: what it reads can only have come from the disk.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array.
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
  // The key holds an integer, so asking for a string gives the default, not a converted "4200" and
  // not an exception.
  EXPECT_EQ(engine::SaveStore::Load<std::string>("HighScore", "wrong kind"), "wrong kind");
}

TEST_F(StorageTest, SavingAKeyTheFileHoldsAllocatesNothingOnTheSavingThread) {
  {
    test_support::TestApp app(Options());
    engine::SaveStore::Save("HighScore", 100);  // the key's entry, made once
    // The first write has to end before the count is taken, so that what making the entry cost
    // stays out of the difference.
    engine::CurrentSaveFile().WaitForWrites();
    const long before = engine::ThreadAllocations();
    // Ten saves, 200 to 2000. The wait after the fifth leaves the writer idle once, so the loop
    // covers both a save that finds nothing queued and saves that follow each other closely.
    for (int score = 200; score <= 2000; score += 200) {
      engine::SaveStore::Save("HighScore", score);
      if (score == 1000) engine::CurrentSaveFile().WaitForWrites();  // one written, the rest still queued
    }
    EXPECT_EQ(engine::ThreadAllocations() - before, 0);
  }
  test_support::TestApp again(Options());
  EXPECT_EQ(engine::SaveStore::Load("HighScore", 0), 2000);
}

TEST_F(StorageTest, ACorruptPreferencesFileIsReportedMovedAsideAndTheAppGoesOnEmpty) {
  const fs::path file = dir / "preferences.json";
  // The temporary stream closes at the end of the statement, so the cut text is on disk before the
  // app below opens the file.
  std::ofstream(file) << "{\"gdpr_accept\": 1,";  // cut short
  test_support::TestApp app(Options());
  EXPECT_FALSE(engine::Preferences::HasKey("gdpr_accept"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, file.string() + " is not valid JSON"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);
  const fs::path aside = dir / "preferences.json.corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  std::ifstream in(aside);
  // The file was moved and not rewritten: the aside copy still has the same broken bytes.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"gdpr_accept\": 1,");
  engine::Preferences::SetInt("ccpa_accept", 0);
  EXPECT_TRUE(engine::Preferences::HasKey("ccpa_accept"));
}

TEST_F(StorageTest, AFileHoldingSomethingOtherThanAnObjectIsTreatedAsCorrupt) {
  // This is valid JSON, so it gets past the parser and is refused for its kind: the store needs
  // keys at the top level.
  std::ofstream(dir / "saves.json") << "[1, 2, 3]";
  test_support::TestApp app(Options());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "does not hold a JSON object"));
  EXPECT_TRUE(fs::exists(dir / "saves.json.corrupt-1"));
}

TEST_F(StorageTest, AWriterKilledMidSaveLeavesThePreviousFileReadable) {
  PROTOTYPES_SKIP_ON_THE_WEB("fork");
  const fs::path file = dir / "saves.json";
  {
    // The scope ends the store, which puts HighScore 1 on disk. Without it the first child could
    // be killed before its first write ended, and there would be no previous file to read.
    engine::JsonFileStore store(file);
    store.Set("HighScore", 1);
  }
  // The waits are 30, 50, 70, 90 and 110 ms, so the kills fall at different points of the child's
  // writes.
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this branch. Only the signal ends it, so it cannot run on into the
    // parent's checks.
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
    // SIGKILL cannot be caught: no destructor runs in the child and nothing gets finished or
    // tidied up.
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone, so nothing writes the file while the parent reads it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::ifstream in(file);
    // With exceptions off, broken JSON gives a discarded value, which lets the check below name
    // the round.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": the save file is half-written";
    // How far the child got depends on timing, and each child counts from 2 again, so the value
    // may even drop between rounds. Only the 1 stored at the start is a sure lower bound.
    EXPECT_GE(parsed.value("HighScore", 0), 1);
  }
}

// Nested arrays `depth` deep under one key: {"a": [[...]]}.
std::string Nested(std::size_t depth) {
  // The object itself is one level, so the arrays make up the other depth - 1: Nested(3) gives
  // {"a": [[]]}. The depth must be at least 1, because the subtraction is unsigned.
  return "{\"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST_F(StorageTest, WhatIsNoReadableDataFileIsSetAsideAndReplaced) {
  PROTOTYPES_SKIP_ON_THE_WEB("FIFO and no /dev/zero");
  // `make` puts the bad entry at the given path, and `problem` is the text expected between the
  // file's name and "; moved it to" in the error.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string problem;
  };
  const std::vector<Case> cases = {
      // A FIFO would hang the start; a link to a device would be read until memory runs out.
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "is a character device, not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a regular file"},
      {"a file over the size limit",
       [](const fs::path& f) {
         std::ofstream(f) << "{}";
         // Growing a file fills it with zero bytes, here up to one byte past the limit, the
         // smallest size that must be refused.
         fs::resize_file(f, engine::JsonFileStore::kMaxFileBytes + 1);
       },
       "is larger than the limit of 4 MiB"},
      // Valid JSON, but writing it back would overflow the stack of the serialiser.
      {"a document nested 200000 deep", [](const fs::path& f) { std::ofstream(f) << Nested(200000); },
       "nests deeper than 64 levels"},
      {"a document one level too deep",
       [](const fs::path& f) { std::ofstream(f) << Nested(engine::JsonFileStore::kMaxNesting + 1); },
       "nests deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the number of the moved file at 1 and leaves no preferences
    // from the case before.
    fs::remove_all(dir);
    fs::create_directory(dir);
    const fs::path file = dir / "preferences.json";
    c.make(file);
    {
      test_support::TestApp app(Options());
      EXPECT_EQ(app.Log().ErrorCount(), 1);
      EXPECT_TRUE(app.Log().Contains(
          engine::LogLevel::Error, file.string() + " " + c.problem + "; moved it to " + file.string() + ".corrupt-1"));
      // symlink_status looks at the entry itself. For the link to /dev/zero, a check that follows
      // links would describe the device and not what was moved.
      EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "preferences.json.corrupt-1")));
      EXPECT_FALSE(engine::Preferences::HasKey("a"));
      engine::Preferences::SetInt("gdpr_accept", 1);
    }
    // Again without following links: a link left in place and written through would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "replaced by a regular file";
    // A second start on the same folder must find the new file good and not complain again about
    // the one set aside.
    test_support::TestApp again(Options());
    EXPECT_EQ(again.Log().ErrorCount(), 0);
    EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept"), 1);
  }
}

TEST_F(StorageTest, ADocumentAtTheNestingLimitReads) {
  // The limit is inclusive: this depth reads, and one level more is refused in the test above.
  std::ofstream(dir / "saves.json") << Nested(engine::JsonFileStore::kMaxNesting);
  test_support::TestApp app(Options());
  EXPECT_EQ(app.Log().ErrorCount(), 0);
  EXPECT_TRUE(engine::SaveStore::HasKey("a"));
}

TEST_F(StorageTest, AStoredIntegerOutsideTheRangeReadsAsAbsentWithOneWarning) {
  struct Case {
    // The json value remembers whether it was made from a signed or an unsigned number, and the
    // long long check at the end of the loop relies on it: only 18446744073709551615 is held as
    // unsigned, so only that one falls back to 7 there.
    nlohmann::json stored;
    int read;  // through GetInt with default 7 and Load<int> with default 7
  };
  // The first four lie outside a 32-bit int. Plain truncation would turn 4294967297 into 1 and
  // 18446744073709551615 into -1, which look like real values. 2147483648 and -2147483649 miss the
  // range by one, and the two limits themselves must still read.
  const std::vector<Case> cases = {
      {4294967297LL, 7},
      {2147483648LL, 7},
      {-2147483649LL, 7},
      {18446744073709551615ULL, 7},
      {2147483647, 2147483647},
      {-2147483648LL, -2147483648},
      {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    test_support::TestApp app(Options());
    // Set on the stores directly, as json, so that numbers no int can hold get in.
    app.App().GetPreferences().Set("gdpr_accept", c.stored);
    app.App().GetSaveFile().Set("HighScore", c.stored);
    for (int read = 0; read < 3; ++read) {
      EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept", 7), c.read);
      EXPECT_EQ(engine::SaveStore::Load("HighScore", 7), c.read);
    }
    // 7 is the default and no stored value equals it, so reading 7 means the number did not fit.
    const bool fits = c.read != 7;
    // Six reads give two warnings: one for preferences.json and one for saves.json.
    EXPECT_EQ(app.Log().WarningCount(), fits ? 0 : 2) << "one per file and key, however often it is read";
    if (!fits) {
      EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, (dir / "preferences.json").string() +
                                                                    ": \"gdpr_accept\" holds " + c.stored.dump()));
      EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning,
                                     (dir / "saves.json").string() + ": \"HighScore\" holds " + c.stored.dump()));
    }
    // A wider type takes what int cannot.
    EXPECT_EQ(engine::SaveStore::Load<long long>("HighScore", 7),
              c.stored.is_number_unsigned() && c.stored.get<unsigned long long>() > 9223372036854775807ULL
                  ? 7
                  : c.stored.get<long long>());
  }
}

// A folder that refuses the store's temporary file, whoever runs the test (root included):
// a non-empty folder where the temporary file would be made.
void BlockWrites(const fs::path& file) {
  // The name has to match the store's own temporary file. For preferences.json in process 42 it is
  // .preferences.json.tmp-42, and the store runs in the test's process, so getpid() gives the same
  // number.
  const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid()));
  fs::create_directories(temp / "in-the-way");
}

TEST_F(StorageTest, AStoreThatCannotBeWrittenKeepsTheRunsValuesAndWarnsOnce) {
  const fs::path file = dir / "preferences.json";
  {
    test_support::TestApp app(Options());
    BlockWrites(file);
    engine::Preferences::SetInt("gdpr_accept", 1);
    engine::Preferences::SetInt("priv_accept", 1);
    EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept"), 1) << "the answer holds for this run";
    EXPECT_TRUE(app.App().GetPreferences().Unsaved());
    EXPECT_EQ(app.Log().ErrorCount(), 0);
    // Counted right after the two changes, with no step or wait between, unlike the save file's
    // test below, where the write is tried on another thread.
    EXPECT_EQ(app.Log().WarningCount(), 1);
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, file.string() + " cannot be written"));
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "will be asked again next time"));
    EXPECT_FALSE(fs::exists(file));

    // Once writing works again, the next change stores everything the run holds.
    fs::remove_all(dir / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid())));
    // Only this key changes, yet the two set while writing was blocked must reach the disk with
    // it, as the restart below checks.
    engine::Preferences::SetInt("ccpa_accept", 0);
    EXPECT_FALSE(app.App().GetPreferences().Unsaved());
  }
  test_support::TestApp again(Options());
  EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept"), 1);
  EXPECT_TRUE(engine::Preferences::HasKey("priv_accept"));
}

TEST_F(StorageTest, AReadOnlyDataFolderKeepsTheRunsValues) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a folder without write permission does not stop root";
  test_support::TestApp app(Options());
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  engine::SaveStore::Save("HighScore", 3000);
  app.App().GetSaveFile().WaitForWrites();  // the write is tried on the writer's thread
  // Permission comes back only after the write was tried, or it might succeed, and before the
  // checks, so that TearDown can empty the folder.
  chmod(dir.c_str(), 0755);
  EXPECT_EQ(engine::SaveStore::Load("HighScore", 0), 3000);
  EXPECT_EQ(app.Log().WarningCount(), 1);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(StorageTest, ValuesTheNextStartWouldRefuseAreNotWritten) {
  test_support::TestApp app(Options());
  nlohmann::json deep = 1;
  // Starting from a plain 1, each pass wraps the value in one more array, so 65 passes give 65
  // levels. array() says so plainly, where bare braces around a json value may be taken as a copy.
  for (std::size_t i = 0; i < engine::JsonFileStore::kMaxNesting + 1; ++i) deep = nlohmann::json::array({deep});
  // Had this been written, the next start would set the whole file aside, and every other key in
  // it would go too.
  engine::SaveStore::Save("blob", deep);
  EXPECT_TRUE(app.App().GetSaveFile().Unsaved());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "a value nests deeper than 64 levels"));
  EXPECT_FALSE(fs::exists(dir / "saves.json"));
}

TEST(BoundedFile, ReadsOnlyRegularFilesUpToTheLimit) {
  char pattern[] = "/tmp/bounded-file-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / "ten") << "0123456789";
  EXPECT_EQ(engine::ReadBoundedFile(dir / "ten", 10).text, "0123456789");
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
  auto over = engine::ReadBoundedFile(dir / "ten", 9);
  EXPECT_EQ(over.result, engine::BoundedFileRead::Result::Refused);
  EXPECT_EQ(over.problem, "is larger than the limit of 9 bytes");
  EXPECT_EQ(engine::ReadBoundedFile(dir / "none", 9).result, engine::BoundedFileRead::Result::Missing);
  // The device never ends and the problem named is its kind, not its size.
  auto device = engine::ReadBoundedFile("/dev/zero", 1 << 20);
  EXPECT_EQ(device.problem, "is a character device, not a regular file");
  fs::remove_all(dir);
}

TEST(BoundedFile, NestingCountsBracketsOutsideStrings) {
  struct Case {
    const char* json;
    std::size_t depth;
  };
  // Depth is how many brackets are open at once, so the siblings in "[[1], [[2]]]" give 3. In the
  // fourth case the escaped quote does not end the string, and only the braces count. In the last,
  // the string is one escaped backslash and ends at the next quote, so the [2] after it counts.
  for (const Case& c : {Case{"1", 0}, Case{"{}", 1}, Case{"[[1], [[2]]]", 3}, Case{R"({"a": "[[[[\"]]"})", 1},
                        Case{R"(["\\", [2]])", 2}})
    EXPECT_EQ(engine::DeepestJsonNesting(c.json), c.depth) << c.json;
}

}  // namespace

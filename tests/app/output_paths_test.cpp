// Where --trace, --record, --screenshot and --report may write: every bad
// place is refused before the first frame with one line naming the flag and
// the path, and what is there stays as it was.
#include "app/output_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// The check on output paths is tested at two levels: by calling CheckOutputPaths on filled-in
// options, and by running the program and looking at its status, error line and report. Both walk
// the same list of bad paths, each paired with the words the message must go on with. SetUp first
// lays out the files and folders most of those paths point to. A snapshot of them, taken before
// the program runs and compared after each run, shows whether one was replaced; a file that cannot
// be opened reads as empty text, so a lost one shows up too.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders come first, since an ofstream does not create missing parents and would fail
    // silently.
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "assets");
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "plain") << "x";
    std::ofstream(dir / "script.json") << "[]";
    std::ofstream(dir / "data" / "preferences.json") << R"({"gdpr_accept": 1})";
    std::ofstream(dir / "assets" / "build.json") << "[]";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  }
  struct BadPath {
    const char* name;
    fs::path path;
    std::string problem;  // how the message goes on after the path
  };
  std::vector<BadPath> BadPaths() const {
    return {
        {"a folder", dir / "folder", "is a folder"},
        {"a path through a file", dir / "plain" / "out.json", "passes through the file " + (dir / "plain").string()},
        {"an unwritable place", "/proc/prototypes-output.json", "cannot be written: no file can be made in /proc"},
        {"a FIFO", dir / "fifo", "is a FIFO, not a regular file"},
        {"a device node", "/dev/null", "is a character device, not a regular file"},
        {"the input script", dir / "script.json", "is the input script; the run reads it"},
        {"a data file", dir / "data" / "preferences.json", "lies in the data folder"},
        {"an asset", dir / "assets" / "build.json", "lies among the assets the run reads"},
    };
  }
  // The contents of every file a bad path names, to see that nothing was replaced.
  std::string Snapshot() const {
    // The FIFO is checked by type only, as reading it would block with no writer. In the fixture's
    // first state the result is x[]{"gdpr_accept": 1}[]fifofolder.
    return Read(dir / "plain") + Read(dir / "script.json") + Read(dir / "data" / "preferences.json") +
           Read(dir / "assets" / "build.json") + (fs::is_fifo(dir / "fifo") ? "fifo" : "gone") +
           (fs::is_directory(dir / "folder") ? "folder" : "gone");
  }
  test_support::TemporaryFolder folder;
  // Refers into folder, which therefore has to be declared before it.
  const fs::path& dir = folder.Path();
};

TEST_F(OutputPaths, EachOutputFlagRefusesEachBadPathNamingTheFlagAndThePath) {
  for (const char* flag : {"--trace", "--record", "--screenshot", "--report"})
    for (const BadPath& bad : BadPaths()) {
      SCOPED_TRACE(std::string(flag) + " to " + bad.name);
      // Fresh options on each pass, so just one output is set and no path left from an earlier
      // pass can cause the refusal.
      app::RunOptions options;
      // The script has to be set on every pass, or the check could not know that script.json is
      // being read.
      options.inputScript = dir / "script.json";
      // A string, so that == compares text and not pointers. The conditional below yields the
      // chosen member itself, which then takes the bad path.
      const std::string f = flag;
      (f == "--trace" ? options.trace : f == "--record" ? options.record : f == "--screenshot" ? options.screenshot
                                                                                                : options.report) =
          bad.path;
      const auto problem = app::CheckOutputPaths(options, dir / "assets", dir / "data");
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->flag, flag);
      // For --trace and the first entry the message must begin "--trace: <dir>/folder is a
      // folder"; whatever follows is left open.
      EXPECT_TRUE(problem->message.starts_with(f + ": " + bad.path.string() + " " + bad.problem)) << problem->message;
      EXPECT_EQ(problem->message.find('\n'), std::string::npos);
    }
}

TEST_F(OutputPaths, TwoOutputsOnOneFileAreRefusedAndGoodPathsPass) {
  app::RunOptions options;
  options.trace = dir / "out" / "trace.json";  // a folder still to be made is fine
  options.screenshot = dir / "shot.png";
  options.report = dir / "report.json";
  EXPECT_FALSE(app::CheckOutputPaths(options, dir / "assets", dir / "data"));
  // The passing check has made the missing parent folder itself.
  EXPECT_TRUE(fs::is_directory(dir / "out"));
  // The same file as the screenshot under another spelling: out/.. leads back to dir, so comparing
  // the two texts would miss the clash.
  options.report = dir / "out" / ".." / "shot.png";
  const auto problem = app::CheckOutputPaths(options, dir / "assets", dir / "data");
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "--screenshot: " + (dir / "shot.png").string() + " is also where --report writes");
}

// The program itself: exit 2 before the first frame, one line, nothing replaced, no wait on a FIFO.
TEST_F(OutputPaths, TheProgramExitsWithTwoBeforeTheFirstFrameAndReplacesNothing) {
  // The program needs real assets to run, so a copy takes the place of the fixture's folder and
  // the originals are never the target.
  fs::remove_all(dir / "assets");
  fs::copy(PROTOTYPES_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
  // Taken after the copy, because build.json is now the copied one and an earlier snapshot would
  // differ from the start.
  const std::string before = Snapshot();
  // The good report path lies outside the data and assets folders, so it is not refused itself.
  const fs::path runDir = dir / "run", report = runDir / "report.json";
  fs::create_directories(runDir);
  // --record is not run here; the direct test above covers it.
  for (const std::string flag : {"--trace", "--screenshot", "--report"})
    for (const BadPath& bad : BadPaths()) {
      SCOPED_TRACE(flag + " to " + bad.name);
      std::vector<std::string> args = {"--headless", "--frames", "5", "--input", (dir / "script.json").string(),
                                       "--data-dir", (dir / "data").string(), "--assets-dir", (dir / "assets").string(),
                                       flag, bad.path.string()};
      // When --report is the flag under test it already has the bad path, so no second one is
      // added and the helper gets an empty report path.
      const bool reportAsked = flag != "--report";
      if (reportAsked) args.insert(args.end(), {"--report", report.string()});
      ::alarm(120);  // a run that waits on the FIFO fails the test instead of hanging it
      const test_support::ProgramRun run = test_support::RunPrototypesWith(runDir, args, reportAsked ? report : "");
      ::alarm(0);
      EXPECT_EQ(run.status, 2);
      EXPECT_TRUE(run.errors.starts_with("prototypes: " + flag + ": " + bad.path.string() + " " + bad.problem))
          << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      if (reportAsked) {
        ASSERT_TRUE(run.report.is_object()) << "the report is still written";
        EXPECT_EQ(run.report["frames"], 0) << "checked before the first frame";
      }
      // Compared after each run, so a failure is reported with the flag and path that caused it.
      EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace

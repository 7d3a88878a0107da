// The real `prototypes` program, run headless from fresh data folders: the
// consent paths by region, a scripted tap on a dialog, the answer kept for
// the next run, and a clear exit on bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using RunResult = test_support::ProgramRun;

// Each test starts the program one or more times on the same temporary folder and judges it by its
// exit status, its printed text, its JSON report and the files it left behind. The runs of one
// test share the data folder below dir, so an answer stored by one is found by the next and the
// order of the Start calls matters. Input comes from a script keyed by frame number, and
// screenshots are read back as pixels to see what was drawn. A test that needs a broken folder or
// file puts it in place before its first run.
class HeadlessRuns : public ::testing::Test {
 protected:
  RunResult Start(std::vector<std::string> args) { return test_support::RunPrototypes(dir, std::move(args)); }
  // A missing file reads as an empty object, so a check that a key is absent also holds when
  // nothing was saved; malformed JSON throws and fails the test.
  nlohmann::json Preferences() {
    std::ifstream in(dir / "data" / "preferences.json");
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
  }
  // The temporary stream closes at the end of its statement, so the script is complete on disk
  // before the path is handed to a run. A second call replaces the first script.
  fs::path WriteTap(int x, int y) {
    fs::path script = dir / "tap.json";
    std::ofstream(script) << nlohmann::json::array(
        {{{"frame", 100}, {"finger", 0}, {"phase", "down"}, {"x", x}, {"y", y}},
         {{"frame", 102}, {"finger", 0}, {"phase", "up"}, {"x", x}, {"y", y}}});
    return script;
  }
  test_support::TemporaryFolder folder;
  // Bound to the folder declared just above; members are initialised in declaration order, so
  // folder has to stay first.
  const fs::path& dir = folder.Path();
};

// The accept button of both consent dialogs, in screen pixels of a 1080x1920 frame.
constexpr int kAcceptX = 540, kAcceptY = 680;

TEST_F(HeadlessRuns, AGermanPlayerSeesTheGdprDialogAndAcceptingItOpensTheHubForGood) {
  const fs::path shot = dir / "gdpr.png";
  // No input is given, so nothing answers the dialog and no key may appear in the preferences.
  RunResult waiting =
      Start({"--locale", "de_DE", "--timezone", "Europe/Berlin", "--frames", "420", "--screenshot", shot.string()});
  ASSERT_EQ(waiting.status, 0);
  EXPECT_EQ(waiting.report["scene"], "Startup");  // the dialog holds the start-up, well past 3 s
  EXPECT_EQ(waiting.report["errors"], 0);
  EXPECT_FALSE(Preferences().contains("gdpr_accept"));
  // The accept button is drawn where the tap below goes: a blue face, not the dark panel.
  engine::Image frame = engine::Image::LoadPng(shot);
  engine::Color32 button = frame.Pixel(kAcceptX, kAcceptY);
  // Two tests together: a light grey such as (200, 200, 200) passes the first but fails the
  // second, because 200 is not above 200 + 60.
  EXPECT_GT(button.b, 140);
  EXPECT_GT(button.b, button.r + 60);

  // The waiting run stored no answer, so the dialog comes up again in the same data folder and the
  // tap at frame 100 meets it.
  RunResult accepted = Start({"--locale", "de_DE", "--timezone", "Europe/Berlin", "--frames", "420", "--input",
                              WriteTap(kAcceptX, kAcceptY).string()});
  ASSERT_EQ(accepted.status, 0);
  EXPECT_EQ(accepted.report["scene"], "Hub");
  EXPECT_EQ(Preferences()["gdpr_accept"], 1);
  EXPECT_FALSE(Preferences().contains("ccpa_accept"));

  // No tap this time: without a stored answer the run would stay in Startup, as the first one did
  // even after 420 frames.
  RunResult again = Start({"--locale", "de_DE", "--timezone", "Europe/Berlin", "--frames", "200"});
  EXPECT_EQ(again.report["scene"], "Hub");
}

// The tap is the same as for the German player, so the stored key is what tells which dialog was
// answered.
TEST_F(HeadlessRuns, ACalifornianPlayerGetsTheCcpaDialogInstead) {
  RunResult accepted = Start({"--locale", "en_US", "--timezone", "America/Los_Angeles", "--frames", "420", "--input",
                              WriteTap(kAcceptX, kAcceptY).string()});
  ASSERT_EQ(accepted.status, 0);
  EXPECT_EQ(accepted.report["scene"], "Hub");
  EXPECT_EQ(Preferences()["ccpa_accept"], 1);
  EXPECT_FALSE(Preferences().contains("gdpr_accept"));
}

TEST_F(HeadlessRuns, AJapanesePlayerSeesNoDialogAndReachesTheHubAfterAboutThreeSeconds) {
  // The two runs bracket the change of scene: at 60 frames a second, 170 frames are about 2.8 s
  // and 200 are about 3.3 s.
  RunResult early = Start({"--locale", "ja_JP", "--timezone", "Asia/Tokyo", "--frames", "170"});
  EXPECT_EQ(early.report["scene"], "Startup");
  RunResult later = Start({"--locale", "ja_JP", "--timezone", "Asia/Tokyo", "--frames", "200"});
  EXPECT_EQ(later.report["scene"], "Hub");
  EXPECT_EQ(later.report["buildIndex"], 1);
  EXPECT_EQ(later.report["frames"], 200);
  EXPECT_EQ(later.report["errors"], 0);
  // Skipping the dialog must not record an answer the player never gave.
  EXPECT_FALSE(Preferences().contains("gdpr_accept"));
}

TEST_F(HeadlessRuns, AScreenshotThatCannotBeWrittenIsOneLineAndTheReportIsStillWritten) {
  fs::create_directories(dir / "shots");
  std::ofstream(dir / "plain-file") << "x";
  // In turn: a path through a regular file, a target that is itself a folder, and a path through a
  // file of the test's own. None depends on permissions, so root is refused as well.
  for (const fs::path& shot : {fs::path("/etc/passwd/s.png"), dir / "shots", dir / "plain-file" / "s.png"}) {
    SCOPED_TRACE(shot);
    RunResult run = Start({"--frames", "5", "--screenshot", shot.string()});
    // Status 2 marks a refusal before the run starts; a failure during the run gives 1, as the
    // next test expects.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.starts_with("prototypes: --screenshot: ")) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    ASSERT_TRUE(run.report.is_object()) << "the report is written";
    EXPECT_EQ(run.report["frames"], 0) << "checked before the first frame";
  }
}

TEST_F(HeadlessRuns, AScreenshotThatFailsDuringTheRunEndsItWithTheReportWritten) {
  // The second shot's file name is taken by a folder: the first shot is written, the second cannot be.
  fs::create_directories(dir / "shots" / "s-000004.png" / "in-the-way");
  // Every second frame gets a numbered file, s-000002.png and then s-000004.png. The inner folder
  // keeps the obstacle from being empty, so a plain rename or remove cannot clear it.
  RunResult run =
      Start({"--frames", "10", "--screenshot", (dir / "shots" / "s.png").string(), "--screenshot-every", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("prototypes: --screenshot: cannot write frame 4: "), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::exists(dir / "shots" / "s-000002.png"));
  ASSERT_TRUE(run.report.is_object());
  // The run stops at the failed shot instead of going on to frame 10.
  EXPECT_EQ(run.report["frames"], 4);
}

TEST_F(HeadlessRuns, ARunEndedByAQuitLikeAClosedWindowStillWritesItsLastFrame) {
  const fs::path shot = dir / "closed.png";
  // No frame limit that ends it first: only the quit does.
  RunResult run = test_support::RunPrototypes(
      dir, {"--frames", "1000000000", "--scene", "Hub", "--screenshot", shot.string()}, 3000);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(fs::exists(shot)) << run.output;
  // The frame at which the quit arrives is not known beforehand, so only the text up to the number
  // is matched here; the number is compared with the report below.
  EXPECT_NE(run.output.find("prototypes: wrote screenshot " + shot.string() + " (frame "), std::string::npos)
      << run.output;
  ASSERT_TRUE(run.report.is_object());
  EXPECT_NE(run.output.find("(frame " + run.report["frames"].dump() + ")"), std::string::npos)
      << "the shot is of the last frame run: " << run.output;
  // The hub drew: not a blank frame.
  engine::Image frame = engine::Image::LoadPng(shot);
  // Sampling every 37th pixel both ways gives 30 x 52 = 1560 samples on a 1080x1920 frame; a blank
  // one would yield a single colour.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < frame.Height(); y += 37)
    for (int x = 0; x < frame.Width(); x += 37) {
      const engine::Color32 c = frame.Pixel(x, y);
      // Packs the three channels into one number, so (1, 2, 3) becomes 0x010203; alpha is left
      // out.
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 3u);
}

TEST_F(HeadlessRuns, AReadOnlyDataFolderStillLetsTheAnswerThroughToTheHub) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a folder without write permission does not stop root";
  fs::create_directories(dir / "data");
  // Without the write permission no file can be created inside, while read and execute still let
  // the program list and enter the folder.
  fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
  RunResult accepted = Start({"--locale", "de_DE", "--timezone", "Europe/Berlin", "--frames", "420", "--input",
                              WriteTap(kAcceptX, kAcceptY).string()});
  // Restored before the assertions, because a failing ASSERT returns at once and would leave the
  // folder read-only.
  fs::permissions(dir / "data", fs::perms::owner_all);
  ASSERT_EQ(accepted.status, 0);
  EXPECT_EQ(accepted.report["scene"], "Hub");
  EXPECT_EQ(accepted.report["errors"], 0);
  EXPECT_EQ(accepted.report["warnings"], 1);
}

TEST_F(HeadlessRuns, DataFilesThatAreNoFilesAreSetAsideAndTheRunGoesOn) {
  fs::create_directories(dir / "data");
  // Opening a FIFO for reading blocks while it has no writer, and /dev/zero never ends, so a run
  // that finishes has read neither like an ordinary file.
  ASSERT_EQ(mkfifo((dir / "data" / "preferences.json").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "data" / "saves.json");
  RunResult run = Start({"--locale", "ja_JP", "--timezone", "Asia/Tokyo", "--frames", "200"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"], "Hub");
  EXPECT_EQ(run.report["errors"], 2) << "one line for each file set aside";
  // Still a FIFO under the new name: the entry itself was moved, not its contents copied.
  EXPECT_TRUE(fs::is_fifo(dir / "data" / "preferences.json.corrupt-1"));
}

TEST_F(HeadlessRuns, BadArgumentsExitNonZero) {
  // Zero is the boundary case: a run needs at least one frame.
  EXPECT_EQ(Start({"--frames", "0"}).status, 2);
  EXPECT_EQ(Start({"--scene", "Nowhere"}).status, 2);
}

TEST_F(HeadlessRuns, AReasonQuotingOutsideTextStaysOneLine) {
  // Printed raw, the newline would start a second line that looks like the program's own, and the
  // escape sequence would erase a terminal line.
  RunResult run = Start({"--scene", "No\nprototypes: forged\x1b[2K"});
  EXPECT_EQ(run.status, 2);
  // Compared whole, so nothing else may reach the error output; the one real newline is the last
  // character.
  EXPECT_EQ(run.errors,
            "prototypes: --scene: no scene 'No\\nprototypes: forged\\x1b[2K' in the build list (see --list-scenes)\n");
}

}  // namespace

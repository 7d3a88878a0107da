// The command line of `prototypes`: good values parse, bad ones give one
// line naming the flag.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/run_options.h"
#include "app/screenshot_plan.h"
#include "engine/platform/device_locale.h"
#include "tests/support/test_app.h"

namespace {

// Takes args by value because argv points straight into its strings: the copies live until the
// parser returns, and data() gives it the writable characters that a main-style argv has.
// Parse({}) therefore stands for a launch with the program name alone.
std::variant<app::RunOptions, app::CommandLineExit> Parse(std::vector<std::string> args) {
  // Has to come before the pointers are collected, since the insertion moves the strings and would
  // leave earlier pointers dangling.
  args.insert(args.begin(), "prototypes");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ParsesEveryFlag) {
  // Some values are chosen so that other checks of the parser let them pass: --assets-dir names a
  // folder that exists, and --screenshot-at comes with --screenshot, without which it is refused.
  auto parsed = Parse({"--scene",
                       "Hub",
                       "--headless",
                       "--frames",
                       "300",
                       "--dt",
                       "0.02",
                       "--seed",
                       "7",
                       "--size",
                       "540x960",
                       "--data-dir",
                       "/tmp/d",
                       "--assets-dir",
                       "/tmp",
                       "--report",
                       "/tmp/r.json",
                       "--locale",
                       "de_DE",
                       "--timezone",
                       "Europe/Berlin",
                       "--offline-for",
                       "2.5",
                       "--screenshot",
                       "/tmp/s.png",
                       "--screenshot-at",
                       "10",
                       "--trace",
                       "/tmp/t.json"});
  // A fatal check, because std::get on the other alternative throws and would hide what really
  // went wrong.
  ASSERT_TRUE(std::holds_alternative<app::RunOptions>(parsed));
  auto& o = std::get<app::RunOptions>(parsed);
  EXPECT_EQ(o.scene, "Hub");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 300);
  // The frame time and the offline time are optionals, so a run without the flag differs from one
  // with any number. 0.02 has no exact binary form, hence the comparison with a float's tolerance.
  EXPECT_FLOAT_EQ(*o.frameTime, 0.02f);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.locale, "de_DE");
  EXPECT_EQ(o.timezone, "Europe/Berlin");
  EXPECT_FLOAT_EQ(*o.offlineFor, 2.5f);
  EXPECT_EQ(o.screenshotAt, 10);
  EXPECT_EQ(o.assetsDir, "/tmp");
  EXPECT_EQ(o.trace, "/tmp/t.json");
  EXPECT_TRUE(o.sizeAsked);
  // A recording needs a window to record.
  auto record = Parse({"--headless", "--record", "/tmp/rec.json"});
  ASSERT_TRUE(std::holds_alternative<app::CommandLineExit>(record));
  EXPECT_EQ(std::get<app::CommandLineExit>(record).status, 2);
  EXPECT_NE(std::get<app::CommandLineExit>(record).message.find("--record"), std::string::npos);
  // The same flag without --headless is accepted, which shows that the refusal above comes from
  // the pair of flags and not from the file name.
  auto windowed = Parse({"--record", "/tmp/rec.json"});
  ASSERT_TRUE(std::holds_alternative<app::RunOptions>(windowed));
  EXPECT_EQ(std::get<app::RunOptions>(windowed).record, "/tmp/rec.json");
  // No --size was given here, so a size that was asked for can be told from a default one.
  EXPECT_FALSE(std::get<app::RunOptions>(windowed).sizeAsked);
}

// Each case is compared with the whole message, so a change to a flag's range or wording has to be
// made here too.
TEST(CommandLine, BadValuesExitWithOneLineNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // The large numbers each probe a different limit. 1000000001 is one past the range,
  // 9223372036854775808 is 2^63 and one past a signed 64-bit integer, and 4294967296 is 2^32,
  // which would turn into seed 0 if cut to 32 bits. 1e39 is beyond a float's maximum of about
  // 3.4e38. The nan case matters because every ordering comparison with it is false, so a check
  // that only asks whether the value is too small or too large would let it through.
  const std::vector<Case> cases = {
      {{"--frames", "-3"}, "prototypes: --frames: expected a whole number from 1 to 1000000000, got '-3'"},
      {{"--frames", "ten"}, "prototypes: --frames: expected a whole number from 1 to 1000000000, got 'ten'"},
      {{"--frames", "99999999999999999999"},
       "prototypes: --frames: expected a whole number from 1 to 1000000000, got '99999999999999999999'"},
      {{"--frames", "1000000001"},
       "prototypes: --frames: expected a whole number from 1 to 1000000000, got '1000000001'"},
      {{"--screenshot-every", "9223372036854775808"},
       "prototypes: --screenshot-every: expected a whole number from 1 to 1000000000, got '9223372036854775808'"},
      {{"--seed", "4294967296"}, "prototypes: --seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
      {{"--dt", "0"}, "prototypes: --dt: expected seconds between 0 and 1, got '0'"},
      {{"--dt", "nan"}, "prototypes: --dt: expected seconds between 0 and 1, got 'nan'"},
      {{"--seed", "x"}, "prototypes: --seed: expected a whole number from 0 to 4294967295, got 'x'"},
      {{"--size", "1080"}, "prototypes: --size: expected WxH such as 1080x1920, got '1080'"},
      {{"--size", "10x10"}, "prototypes: --size: expected WxH such as 1080x1920, got '10x10'"},
      {{"--locale", "german"}, "prototypes: --locale: expected xx_YY such as de_DE, got 'german'"},
      {{"--timezone", "../etc/passwd"},
       "prototypes: --timezone: expected a time-zone ID such as Europe/Berlin, got '../etc/passwd'"},
      {{"--timezone", "/etc/passwd"},
       "prototypes: --timezone: expected a time-zone ID such as Europe/Berlin, got '/etc/passwd'"},
      {{"--offline-for", "-1"}, "prototypes: --offline-for: expected seconds from 0 to 1000000, got '-1'"},
      {{"--offline-for", "1e39"}, "prototypes: --offline-for: expected seconds from 0 to 1000000, got '1e39'"},
      {{"--screenshot-at", "5"}, "prototypes: --screenshot-at and --screenshot-every need --screenshot FILE"},
      {{"--input", "/no/such/file.json"}, "prototypes: --input: File does not exist: /no/such/file.json"},
      {{"--assets-dir", "/no/such/folder"}, "prototypes: --assets-dir: Directory does not exist: /no/such/folder"},
  };
  for (const auto& c : cases) {
    auto parsed = Parse(c.args);
    // Ends the test at the first command line that is wrongly accepted; the flag printed with it
    // tells which case that was.
    ASSERT_TRUE(std::holds_alternative<app::CommandLineExit>(parsed)) << c.args[0];
    auto& exit = std::get<app::CommandLineExit>(parsed);
    EXPECT_NE(exit.status, 0);
    EXPECT_EQ(exit.message, c.expected);
    EXPECT_EQ(exit.message.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, TimeZonesAreAnyIdTheInstalledTzdataKnows) {
  // Those without a slash too.
  for (const char* zone : {"Europe/Berlin", "GB", "Eire", "UTC", "PST8PDT", "America/Argentina/Buenos_Aires"}) {
    auto parsed = Parse({"--timezone", zone});
    ASSERT_TRUE(std::holds_alternative<app::RunOptions>(parsed)) << zone;
    EXPECT_EQ(std::get<app::RunOptions>(parsed).timezone, zone);
  }
  // UTC is the probe for installed zone data. The accepted IDs above have been checked by now, so
  // a machine without the data skips only the refusals below.
  if (!engine::IsKnownTimeZone("UTC")) GTEST_SKIP() << "no tzdata installed to tell known IDs from unknown ones";
  // Near misses that a plain look for a file would not all catch: zone.tab is a table lying among
  // the zone files, Europe is a folder, and posix/ holds a second copy of the zones. Europe/berlin
  // differs from a real ID in one letter's case, which must count even where the file system
  // ignores it.
  for (const char* zone : {"Mars/Olympus_Mons", "Europe/berlin", "zone.tab", "posix/Europe/Berlin", "Europe"}) {
    auto parsed = Parse({"--timezone", zone});
    ASSERT_TRUE(std::holds_alternative<app::CommandLineExit>(parsed)) << zone;
    EXPECT_EQ(std::get<app::CommandLineExit>(parsed).message,
              std::string("prototypes: --timezone: expected a time-zone ID such as Europe/Berlin, got '") + zone + "'");
  }
}

TEST(CommandLine, TheSeedIsTheOneAskedForElseFixedHeadlessElseTheClocks) {
  // Without the flag the seed stays empty, and the choice is left to RunSeed, whose arguments are
  // the seed asked for, whether the run is headless, and the clock's value.
  EXPECT_FALSE(std::get<app::RunOptions>(Parse({})).seed.has_value());
  EXPECT_EQ(app::RunSeed(7u, false, 123456789), 7u);
  EXPECT_EQ(app::RunSeed(7u, true, 123456789), 7u);
  // Zero is a seed like any other; a test for nonzero in place of has_value would fall through to
  // the clock here.
  EXPECT_EQ(app::RunSeed(0u, false, 123456789), 0u);
  // Two different clock values give the same seed, so headless runs repeat.
  EXPECT_EQ(app::RunSeed(std::nullopt, true, 123456789), 0u);
  EXPECT_EQ(app::RunSeed(std::nullopt, true, 987654321), 0u);
  // In a window two launches a moment apart deal different games.
  const std::uint64_t now = 1'798'000'000'000'000'000ull;
  // The clock value needs more than 60 bits while --seed stops at 32, so some bits have to be
  // folded or dropped. The two checks make sure that neither a step of 1'000'000'000 nor a step of
  // 1 gets lost on the way.
  EXPECT_NE(app::RunSeed(std::nullopt, false, now), app::RunSeed(std::nullopt, false, now + 1'000'000'000));
  EXPECT_NE(app::RunSeed(std::nullopt, false, now), app::RunSeed(std::nullopt, false, now + 1));
}

TEST(CommandLine, HelpExitsZeroWithTheUsage) {
  auto parsed = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<app::CommandLineExit>(parsed));
  // Help comes back as the same type as an error, and the zero status is what sets it apart.
  EXPECT_EQ(std::get<app::CommandLineExit>(parsed).status, 0);
  EXPECT_NE(std::get<app::CommandLineExit>(parsed).message.find("--list-scenes"), std::string::npos);
}

TEST(CommandLine, HelpSaysWhenAndUnderWhichNamesScreenshotsAreWritten) {
  const std::string help = std::get<app::CommandLineExit>(Parse({"--help"})).message;
  // These phrases describe what ScreenshotPlan does in the tests below, so the help text and the
  // plan have to change together.
  EXPECT_NE(help.find("also when the window is closed"), std::string::npos) << help;
  EXPECT_NE(help.find("FILE-<frame>.png (six digits; .png added when FILE has none)"), std::string::npos) << help;
}

TEST(ScreenshotPlan, NumberedFilesHaveSixDigitsAndAPngExtensionWhenTheirFileHadNone) {
  struct Case {
    const char* file;
    std::optional<long> at, every;
    long frame;
    const char* expected;
  } cases[] = {
      {"shots/s.png", std::nullopt, 60, 60, "shots/s-000060.png"},
      {"shots/s", std::nullopt, 60, 60, "shots/s-000060.png"},
      {"shots/frame.v2.jpeg", std::nullopt, 5, 1234567, "shots/frame.v2-1234567.jpeg"},
      {"last", std::nullopt, std::nullopt, 9, "last"},
      {"at", 3, std::nullopt, 3, "at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // FileFor only builds the name and does not ask whether the frame is due: 1234567 is no
    // multiple of its step of 5 and still gets one.
    EXPECT_EQ(app::ScreenshotPlan(c.file, c.at, c.every).FileFor(c.frame), std::filesystem::path(c.expected));
  }
}

// With neither a frame nor a step set, the shot is of the last frame, which is known only when the
// window closes, so it is still owed then. Frame 0 means that nothing has run and there is no
// picture to take. A shot at frame 41, or one at every tenth frame up to 40, was taken when its
// frame ran.
TEST(ScreenshotPlan, AClosedWindowOwesOnlyTheLastFrameShotNotOneTakenAlready) {
  struct Case {
    const char* name;
    const char* file;
    std::optional<long> at, every;
    long frame;
    bool owed;
  } cases[] = {
      {"last frame wanted", "s.png", std::nullopt, std::nullopt, 41, true},
      {"before any frame ran", "s.png", std::nullopt, std::nullopt, 0, false},
      {"no screenshot asked for", "", std::nullopt, std::nullopt, 41, false},
      {"at a frame", "s.png", 41, std::nullopt, 41, false},
      {"every N frames", "s.png", std::nullopt, 10, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::ScreenshotPlan(c.file, c.at, c.every).OwedAtClose(c.frame), c.owed);
  }
}

TEST(InputScript, MalformedEventsAreNamedByIndexAndField) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // The event index counts from 0. The frame 18446744073709551615 is 2^64 - 1, which would read as
  // -1 in a signed 64-bit integer, and the last case nests 100 arrays where 16 levels are allowed.
  const std::vector<Case> cases = {
      {"[{\"frame\": 1, \"finger\": 0, \"phase\": \"down\", \"x\": 1", "script.json: not valid JSON"},
      {"{}", "script.json: expected a JSON array of events"},
      {"[{\"frame\": 0, \"finger\": 0, \"phase\": \"down\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: frame: expected a frame number from 1"},
      {"[{\"frame\": 2, \"finger\": 0, \"phase\": \"tap\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: phase: expected \"down\", \"move\" or \"up\", got \"tap\""},
      {"[{\"frame\": 2, \"finger\": 11, \"phase\": \"up\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: finger: expected a finger index from 0 to 9 (or a \"key\")"},
      {"[{\"frame\": 2, \"finger\": 0, \"phase\": \"up\", \"x\": 1}]",
       "script.json: event 0: y: expected a number of pixels"},
      {"[{\"frame\": 2, \"key\": \"Space\", \"phase\": \"move\"}]",
       "script.json: event 0: phase: a key goes \"down\" or \"up\""},
      // Values that would wrap or overflow on the way in: finger 2^32 is not finger 0, 1e39 no infinity.
      {"[{\"frame\": 2, \"finger\": 4294967296, \"phase\": \"up\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: finger: expected a finger index from 0 to 9 (or a \"key\")"},
      {"[{\"frame\": 2, \"finger\": -1, \"phase\": \"up\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: finger: expected a finger index from 0 to 9 (or a \"key\")"},
      {"[{\"frame\": 2, \"finger\": 0, \"phase\": \"up\", \"x\": 1e39, \"y\": 1}]",
       "script.json: event 0: x: expected pixels from -1000000 to 1000000, got 1e+39"},
      {"[{\"frame\": 2, \"finger\": 0, \"phase\": \"up\", \"x\": 1, \"y\": -2000000}]",
       "script.json: event 0: y: expected pixels from -1000000 to 1000000, got -2000000"},
      {"[{\"frame\": 18446744073709551615, \"finger\": 0, \"phase\": \"up\", \"x\": 1, \"y\": 1}]",
       "script.json: event 0: frame: expected a frame number from 1 to 1000000000"},
      {std::string(100, '[') + std::string(100, ']'), "script.json: nests deeper than 16 levels"},
  };
  for (const auto& c : cases) {
    try {
      // Must throw. If it returns, the next line records a failure and the loop goes on with the
      // remaining cases.
      app::InputScript::Parse(c.json, "script.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& e) {
      // Compares only as much of the message as the case spells out. The case for frame 0 stops at
      // "from 1", and so also matches a message that continues with "to 1000000000".
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
    }
  }
}

TEST(InputScript, OnlyARegularFileOfASaneSizeIsRead) {
  char pattern[] = "/tmp/input-script-XXXXXX";
  // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array and not
  // a string literal.
  const std::filesystem::path dir = mkdtemp(pattern);
  // Opening a FIFO for reading normally blocks until a writer turns up, so a loader that opened
  // first and checked later would hang here.
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  // /dev/zero never comes to an end, so reading it whole would not finish. Reached through a link,
  // it shows that the check looks at the link's target.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  {
    std::ofstream(dir / "huge.json") << "[]";
    // Stretches the two-byte file to 16777217 bytes, one more than the limit, without writing that
    // much data.
    std::filesystem::resize_file(dir / "huge.json", 16 * 1024 * 1024 + 1);
  }
  const std::pair<std::string, std::string> cases[] = {
      {"fifo.json", "fifo.json: is a FIFO, not a regular file"},
      {"zero.json", "zero.json: is a character device, not a regular file"},
      {"huge.json", "huge.json: is larger than the limit of 16 MiB"},
      {"none.json", "none.json: no such file"},
  };
  for (const auto& [name, problem] : cases) {
    try {
      app::InputScript::Load(dir / name);
      ADD_FAILURE() << "read " << name;
    } catch (const std::runtime_error& e) {
      // The message starts with the file's full path, so joining the folder and "none.json: no
      // such file" yields the complete expected text.
      EXPECT_EQ(std::string(e.what()), (dir / problem).string());
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(InputScript, FeedsEachFrameItsEventsInFileOrder) {
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  // The event of frame 2 stands first in the list, so a reader that merely walked the list from
  // the front would deliver it too early or hold up the others.
  auto script = app::InputScript::Parse(
      R"([{"frame": 2, "finger": 0, "phase": "up", "x": 5, "y": 6},
          {"frame": 1, "finger": 0, "phase": "down", "x": 1, "y": 2},
          {"frame": 1, "key": "Space", "phase": "down"}])",
      "inline");
  std::vector<engine::Vector2> downs, ups;
  engine::Touch::OnFingerDown().Subscribe([&](const engine::Finger& f) { downs.push_back(f.ScreenPosition); });
  engine::Touch::OnFingerUp().Subscribe([&](const engine::Finger& f) { ups.push_back(f.ScreenPosition); });
  // Events have to be fed before the step that is to see them. The key press is then checked
  // straight after that step, before another frame runs.
  script.Feed(1, app.App());
  app.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown("Space"));
  EXPECT_EQ(downs, (std::vector<engine::Vector2>{{1, 2}}));
  // The lift belongs to frame 2 and must not have arrived with frame 1.
  EXPECT_TRUE(ups.empty());
  script.Feed(2, app.App());
  app.Step();
  EXPECT_EQ(ups, (std::vector<engine::Vector2>{{5, 6}}));
  // This is the highest frame in the script, not that of its last entry, which is 1.
  EXPECT_EQ(script.LastFrame(), 2);
}

}  // namespace

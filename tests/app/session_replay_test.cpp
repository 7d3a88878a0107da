// A session played by hand in a real window (an X server of its own, Xvfb,
// with xdotool as the hand), recorded with --record and replayed headless
// twice: both replays end where the session did and draw the same frames.
// Also the recording format itself: what it adds to an input script, and
// that a script without it plays as before.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/input_script.h"
#include "app/session_recorder.h"
#include "tests/support/test_app.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {},
            const fs::path& output = "/dev/null") {
  // The extra variables replace those of the same name (CTest runs every test with the offscreen video driver).
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& x : extraEnv) replaced = replaced || x.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& e : extraEnv) env.push_back(e);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An X server on a display nobody uses, stopped with the test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int n = 140; n < 160 && _pid < 0; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      const std::string display = ":" + std::to_string(n);
      pid_t pid = Spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
      if (pid < 0) return;
      for (int i = 0; i < 50; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
          _pid = pid;
          _display = display;
          return;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up: try the next number
        std::this_thread::sleep_for(100ms);
      }
      if (_pid < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }
  ~VirtualDisplay() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
  }
  bool Running() const { return _pid > 0; }
  std::string Env() const { return "DISPLAY=" + _display; }

 private:
  pid_t _pid = -1;
  std::string _display;
};

class SessionReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prototypes-replay-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Program(const std::string& data, const std::string& report) {
    return {(fs::path(PROTOTYPES_TEST_BINARY_DIR) / "prototypes").string(),
            "--locale",
            "de_DE",
            "--timezone",
            "Europe/Berlin",
            "--data-dir",
            (dir / data).string(),
            "--report",
            (dir / report).string()};
  }
  fs::path dir;
};

TEST_F(SessionReplay, ASessionRecordedInAWindowReplaysHeadlessTwiceToTheSameEndAndTheSameFrames) {
  VirtualDisplay x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb could not start (install xvfb and xdotool: scripts/install-deps)";
  // The player: the German start-up shows the GDPR dialog; they tap its accept button and play on in the hub.
  auto record = Program("window-data", "window.json");
  record.insert(record.end(), {"--size", "540x960", "--record", (dir / "session.json").string()});
  // In a sanitizer build: SDL's X11 video opens the session bus, whose library leaks at exit (see the file).
  const fs::path suppressions = fs::path(PROTOTYPES_ASSETS_DIR).parent_path() / "tests" / "lsan_suppressions.txt";
  const pid_t app = Spawn(record,
                          {x.Env(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                           "LSAN_OPTIONS=suppressions=" + suppressions.string()},
                          dir / "window.log");
  ASSERT_GT(app, 0);
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    const std::string found = dir / "window-id";
    Wait(Spawn({"xdotool", "search", "--name", "^prototypes$"}, {x.Env()}, found));
    window = Read(found);
    if (const auto end = window.find('\n'); end != std::string::npos) window.resize(end);
  }
  if (window.empty()) {
    kill(app, SIGTERM);
    Wait(app);
    GTEST_SKIP() << "no window appeared on the virtual display: " << Read(dir / "window.log");
  }
  // The accept button, in window points from the top-left (the window may be scaled to fit the screen). The
  // hand taps until the answer shows in the log (the SDK set-up follows it), however long the start-up takes
  // to show its dialog on a busy machine; then the start-up's 3 s pass and the hub opens.
  bool answered = false;
  for (int i = 0; i < 60 && !answered; ++i) {
    Wait(Spawn({"xdotool", "mousemove", "--window", window, "258", "592", "click", "1"}, {x.Env()}));
    std::this_thread::sleep_for(500ms);
    answered = Read(dir / "window.log").find("FaceBookInitializer) initialize") != std::string::npos;
  }
  EXPECT_TRUE(answered) << Read(dir / "window.log");
  std::this_thread::sleep_for(4500ms);
  kill(app, SIGTERM);  // SDL turns it into a quit, as closing the window does
  ASSERT_EQ(Wait(app), 0) << Read(dir / "window.log");

  const nlohmann::json windowReport = nlohmann::json::parse(Read(dir / "window.json"));
  EXPECT_EQ(windowReport["scene"], "Hub") << "the tap on accept did not reach the dialog";
  const app::InputScript session = app::InputScript::Load(dir / "session.json");
  ASSERT_TRUE(session.RecordedSession());
  EXPECT_EQ(session.RecordedSession()->scene, "Startup");
  EXPECT_EQ(session.RecordedFrames(), windowReport["frames"].get<long>());

  std::vector<nlohmann::json> reports;
  for (const std::string run : {"first", "second"}) {
    auto replay = Program(run + "-data", run + ".json");
    replay.insert(replay.end(), {"--headless", "--input", (dir / "session.json").string(), "--screenshot",
                                 (dir / (run + ".png")).string(), "--screenshot-every", "60"});
    ASSERT_EQ(Wait(Spawn(replay, {}, dir / (run + ".log"))), 0) << Read(dir / (run + ".log"));
    reports.push_back(nlohmann::json::parse(Read(dir / (run + ".json"))));
  }
  EXPECT_EQ(reports[0], windowReport);
  EXPECT_EQ(reports[1], windowReport);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name.rfind("first-", 0) != 0 || entry.path().extension() != ".png") continue;
    const fs::path twin = dir / ("second-" + name.substr(6));
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_EQ(Read(entry.path()), Read(twin)) << name;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(SessionRecording, WhatARecordingAddsReadsBackAndTellsEachFramesTime) {
  app::SessionRecorder recorder("unused.json", {"ConnectBattle", 4242, 540, 960});
  recorder.FrameTime(1, 0.016f);
  recorder.Touched(2, {0, engine::TouchPhase::Down, {10.5f, 20.5f}});
  recorder.KeyChanged(2, "Escape", true);
  recorder.FrameTime(2, 0.02f);
  recorder.Touched(3, {0, engine::TouchPhase::Up, {11, 21}});
  recorder.FrameTime(3, 0.05f);
  const app::InputScript script = app::InputScript::Parse(recorder.ToJson(), "recording");
  ASSERT_TRUE(script.RecordedSession());
  EXPECT_EQ(script.RecordedSession()->scene, "ConnectBattle");
  EXPECT_EQ(script.RecordedSession()->seed, 4242u);
  EXPECT_EQ(script.RecordedSession()->width, 540);
  EXPECT_EQ(script.RecordedSession()->height, 960);
  EXPECT_EQ(script.RecordedFrames(), 3);
  EXPECT_FLOAT_EQ(*script.FrameTime(1), 0.016f);
  EXPECT_FLOAT_EQ(*script.FrameTime(3), 0.05f);
  EXPECT_FALSE(script.FrameTime(4));
  EXPECT_FALSE(script.FrameTime(0));

  // The fingers and keys reach the app before the frame they were recorded in.
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  app::InputScript feed = script;
  feed.Feed(1, app.App());
  app.Step();
  EXPECT_EQ(app.App().GetFingers().Active().size(), 0u);
  feed.Feed(2, app.App());
  app.Step();
  EXPECT_EQ(app.App().GetFingers().Active().size(), 1u);
  EXPECT_TRUE(app.App().GetKeyboard().IsHeld("Escape"));
  feed.Feed(3, app.App());
  app.Step();
  EXPECT_EQ(app.App().GetFingers().Active().size(), 0u);
}

TEST(SessionRecording, AScriptWithoutFrameTimesPlaysAsBeforeAndBadRecordingsAreNamed) {
  const app::InputScript old =
      app::InputScript::Parse(R"([{"frame": 3, "finger": 0, "phase": "down", "x": 1, "y": 2}])", "old.json");
  EXPECT_FALSE(old.HasFrameTimes());
  EXPECT_FALSE(old.RecordedSession());
  EXPECT_FALSE(old.FrameTime(3));

  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"frame": 1, "frameTime": 0}])", "rec.json: event 0: frameTime: expected seconds above 0 and at most 1"},
      {R"([{"frame": 1, "frameTime": "fast"}])", "rec.json: event 0: frameTime: expected seconds"},
      {R"([{"frame": 1, "frameTime": 0.01, "finger": 0, "phase": "down", "x": 1, "y": 1}])",
       "rec.json: event 0: frameTime: a frame time stands in an entry of its own"},
      {R"([{"frame": 0, "frameTime": 0.01}])", "rec.json: event 0: frame: expected a frame number from 1"},
      {R"([{"frame": 1, "frameTime": 0.01}, {"session": {}}])",
       "rec.json: event 1: session: only the first entry may describe the session"},
      {R"([{"session": {"seed": -1}}])", "rec.json: event 0: session: seed: expected a whole number"},
      {R"([{"session": {"width": 4}}])", "rec.json: event 0: session: width: expected pixels from 16 to 8192"},
      {R"([{"session": "Hub"}])", "rec.json: event 0: session: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      app::InputScript::Parse(c.json, "rec.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace

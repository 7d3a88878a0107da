#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/input_script.h"
#include "app/output_paths.h"
#include "app/registration.h"
#include "app/run_report.h"
#include "app/screenshot_plan.h"
#include "app/session_recorder.h"
#include "engine/audio/sound_effect_player.h"
#include "engine/core/log.h"
#include "engine/diagnostics/debug_overlay.h"
#include "engine/diagnostics/frame_profiler.h"
#include "engine/diagnostics/live_reload.h"
#include "engine/diagnostics/trace_writer.h"
#include "engine/platform/desktop_environment.h"
#include "engine/platform/frame_driver.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/app.h"
#include "engine/runtime/main_loop.h"
#include "engine/storage/json_file_store.h"
#include "framework/game_settings.h"

namespace app {

namespace {

constexpr long kDefaultHeadlessFrames = 600;

int Fail(int status, const std::string& message) {
  // Messages quote paths and file contents; one reason stays one line.
  std::fprintf(stderr, "prototypes: %s\n", engine::EscapeControlCharacters(message).c_str());
  return status;
}

// A screenshot that cannot be written ends the run with this, the report still written.
class ScreenshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A scene given by name or by build index; nullopt when there is none.
std::optional<int> ResolveScene(const engine::SceneDirector& scenes, const std::string& wanted) {
  if (wanted.empty()) return 0;
  int byName = scenes.IndexOf(wanted);
  if (byName >= 0) return byName;
  char* end = nullptr;
  long index = std::strtol(wanted.c_str(), &end, 10);
  if (end != wanted.c_str() && *end == '\0' && index >= 0 && index < static_cast<long>(scenes.BuildList().size()))
    return static_cast<int>(index);
  return std::nullopt;
}

// What only the desktop has: a page has no files of the host to watch, and no folder of the player's to write a
// recording into. Refused with the reason rather than ignored.
std::optional<std::string> DesktopOnlyProblem(const RunOptions& options) {
  if (options.watch.value_or(false))
    return "--watch: a web page cannot watch the files it was built from; live reload is the desktop build's";
  if (!options.record.empty())
    return "--record: a web page cannot write a recording to a file; record in the desktop build";
  return std::nullopt;
}

RunReport MakeReport(engine::App& app, long frames) {
  // Saves are written off the frame: a write that fails late still counts among the run's warnings.
  app.GetPreferences().WaitForWrites();
  app.GetSaveFile().WaitForWrites();
  RunReport r;
  if (app.GetScenes().HasActiveScene()) {
    r.scene = app.GetScenes().ActiveScene().Name();
    r.buildIndex = app.GetScenes().ActiveScene().BuildIndex();
  }
  r.frames = frames;
  r.errors = app.GetLogger().ErrorCount();
  r.warnings = app.GetLogger().WarningCount();
  return r;
}

// How many frames a run has: the command line's count, else a replayed recording's, else headless's default.
std::optional<long> FrameLimit(const RunOptions& options, bool headless, const std::optional<InputScript>& script) {
  if (options.frames) return options.frames;
  if (script && script->HasFrameTimes()) return script->RecordedFrames();
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

engine::MainLoopOptions LoopOptions(const RunOptions& options, bool headless, const std::optional<InputScript>& script) {
  engine::MainLoopOptions loop;
  loop.window = {{options.width, options.height}, headless, "prototypes"};
  loop.frameLimit = FrameLimit(options, headless, script);
  if (headless || options.frameTime) loop.fixedFrameTime = options.frameTime.value_or(1.0f / 60.0f);
  loop.paced = !headless;
  return loop;
}

// What a run adds around the engine's main loop: the GL backend on its
// window, input from the script, screenshots, the recorder, the profiler
// with its overlay and trace, live reload.
class RunLoop : public engine::FrameHooks, public engine::InputListener {
 public:
  RunLoop(engine::App& app, const RunOptions& options, bool headless, std::optional<InputScript> script)
      : _app(app),
        _headless(headless),
        _script(std::move(script)),
        _shots(options.screenshot, options.screenshotAt, options.screenshotEvery),
        _loop(app, LoopOptions(options, headless, _script)) {
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(_loop.GetWindow()));
    _loop.SetHooks(this);
    _loop.SetInputListener(this);
  }
  ~RunLoop() override {
    _loop.SetInputListener(nullptr);
    _loop.SetHooks(nullptr);
    _reload.reset();
    _overlay.reset();
    if (_profiler && _trace) _profiler->RemoveSink(*_trace);
    // The GL backend must go before the window and its context.
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  }

  long Frames() const { return _loop.Frames(); }
  // Records from the first frame on; the window's frame size is what the fingers' pixels refer to.
  void Record(const std::filesystem::path& file, std::string scene, std::uint32_t seed) {
    const engine::Vector2Int frame = _loop.GetWindow().FrameSize();
    _recorder.emplace(file, SessionRecorder::Session{std::move(scene), seed, frame.x, frame.y});
  }
  // From now on a change to a file the running scene was read from reloads it.
  void Watch() { _reload.emplace(_app, &engine::FrameProfiler::SteadySeconds); }
  // Throws naming the file when it cannot be written.
  void Trace(const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    _trace.emplace(file);
    Profiler().AddSink(*_trace);
  }
  // Ends the trace and writes the recording; throws naming the file that could not be written.
  void Finish() {
    if (_trace) _trace->Close();
    if (_recorder) {
      _recorder->Write();
      std::printf("prototypes: recorded %ld frames to %s\n", Frames(), _recorder->File().c_str());
    }
  }

  void Touched(const engine::RawTouch& touch) override {
    if (_recorder) _recorder->Touched(Frames() + 1, touch);
  }
  void KeyChanged(const char* key, bool down) override {
    // F1 is the maker's, not the player's: it toggles the overlay and stays out of recordings.
    if (std::string_view(key) == "F1") {
      if (down) ShowOverlay(!_overlay || !_overlay->Shown());
      return;
    }
    if (_recorder) _recorder->KeyChanged(Frames() + 1, key, down);
  }
  // The profiler and the overlay are made the first time they are wanted, so a run without them measures nothing.
  void ShowOverlay(bool shown) {
    if (!shown && !_overlay) return;
    if (!_overlay) _overlay.emplace(Profiler());
    _overlay->Show(shown);
  }

  // One frame of the run; false once it is over (the frame limit, or the window closed).
  bool Frame() { return _loop.Frame(); }
  void End() { _loop.End(); }

 private:
  void BeforeStep(long frame, bool last) override {
    if (_script) _script->Feed(frame, _app);
    _shoot = _shots.Due(frame, last);
    if (_headless) engine::RenderSystem::Current().SetDrawing(_shoot);
  }
  float FrameTime(long frame, float frameTime, bool fixed) override {
    // A recorded frame replays with the time it took in the window.
    if (fixed && _script) frameTime = _script->FrameTime(frame).value_or(frameTime);
    if (_recorder) _recorder->FrameTime(frame, frameTime);
    return frameTime;
  }
  void AfterStep(long, bool) override {
    if (_shoot) Shoot();
  }
  void AfterPresent(long) override {
    if (_reload) _reload->Poll();
  }
  void Closed(long lastFrame) override {
    // A closed window ends the run at the frame it last drew: that frame is the last one.
    if (_shots.OwedAtClose(lastFrame)) ShootAgain();
  }

  void Shoot() {
    auto file = _shots.FileFor(Frames());
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      engine::RenderSystem::Current().ReadPixels().WritePng(file);
    } catch (const std::exception& e) {
      // The folder may have gone or filled up since the run started.
      throw ScreenshotError("--screenshot: cannot write frame " + std::to_string(Frames()) + ": " + e.what());
    }
    std::printf("prototypes: wrote screenshot %s (frame %ld)\n", file.c_str(), Frames());
  }

  // Draws the frame that ran last once more, for a shot taken after it was presented.
  void ShootAgain() {
    engine::RenderSystem::Current().SetDrawing(true);
    engine::RenderSystem::Current().Render();
    Shoot();
  }

  engine::FrameProfiler& Profiler() {
    if (!_profiler) _profiler.emplace(_app);
    return *_profiler;
  }

  engine::App& _app;
  bool _headless;
  std::optional<InputScript> _script;
  ScreenshotPlan _shots;
  engine::MainLoop _loop;
  bool _shoot = false;
  std::optional<engine::FrameProfiler> _profiler;
  std::optional<engine::TraceWriter> _trace;
  std::optional<engine::DebugOverlay> _overlay;
  std::optional<engine::LiveReload> _reload;
  std::optional<SessionRecorder> _recorder;
};

// One run, from the command line to the end-of-run work. It lives on the heap: in a browser the frames come
// after main has returned.
class Session : public engine::FrameOwner {
 public:
  // Everything up to the first frame. Returns the exit status when the run ends before it.
  std::optional<int> Begin(const RunOptions& asked);
  bool Frame() override;
  int End() override;

 private:
  int Finish(int status);

  RunOptions _options;
  bool _headless = false;
  std::optional<engine::App> _app;
  std::optional<RunLoop> _loop;
  std::optional<int> _failed;  // the status of a run that a frame ended with an error
};

std::optional<int> Session::Begin(const RunOptions& asked) {
  if (engine::RunsInBrowser())
    if (auto problem = DesktopOnlyProblem(asked)) return Fail(2, *problem);
  _headless = asked.headless || !engine::HasDisplay();
  if (_headless && !asked.record.empty()) return Fail(2, "--record: needs a window, and there is no display");
  if (_headless) engine::UseHeadlessDrivers();

  std::optional<InputScript> script;
  if (!asked.inputScript.empty()) {
    try {
      script = InputScript::Load(asked.inputScript);
    } catch (const std::exception& e) {
      return Fail(2, std::string("--input: ") + e.what());
    }
  }
  // A recording brings the scene, seed and frame size it was made with; the command line still wins.
  _options = asked;
  RunOptions& options = _options;
  if (script && script->RecordedSession()) {
    const InputScript::Session& session = *script->RecordedSession();
    if (options.scene.empty()) options.scene = session.scene;
    if (!options.seed) options.seed = session.seed;
    if (!options.sizeAsked && session.width > 0 && session.height > 0) {
      options.width = session.width;
      options.height = session.height;
    }
  }

  engine::AppOptions appOptions;
  appOptions.seed = RunSeed(options.seed, _headless,
                            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  appOptions.dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
  appOptions.assetsDir = options.assetsDir;
  try {
    _app.emplace(appOptions);
    RegisterAllTypes(*_app);
    ApplyDeviceOptions(*_app, options);
    _app->GetScenes().SetBuildList(AppBuildList());
    InstallBackToHub(*_app);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  if (options.listScenes) {
    const auto& list = _app->GetScenes().BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) std::printf("%zu %s\n", i, list[i].name.c_str());
    return 0;
  }
  std::optional<int> first = ResolveScene(_app->GetScenes(), options.scene);
  if (!first) return Fail(2, "--scene: no scene '" + options.scene + "' in the build list (see --list-scenes)");

  // Opening the sound device takes milliseconds: it opens with the app, not in the frame of the first sound.
  engine::SoundEffectPlayer::Current();
  _app->GetScenes().OnFirstSceneLoaded(&GameSystem::GameSettings::Load);

  if (auto problem = CheckOutputPaths(options, _app->AssetsDir(), appOptions.dataDir)) {
    Fail(2, problem->message);
    // The report is still written when its own path is not what is wrong.
    return problem->flag == "--report" ? 2 : Finish(2);
  }

  try {
    _loop.emplace(*_app, options, _headless, std::move(script));
  } catch (const std::exception& e) {
    return Fail(1, std::string("cannot open the ") + (_headless ? "offscreen frame" : "window") + ": " + e.what());
  }
  try {
    if (!options.trace.empty()) _loop->Trace(options.trace);
  } catch (const std::exception& e) {
    return Fail(2, std::string("--trace: ") + e.what());
  }
  if (options.overlay) _loop->ShowOverlay(true);
  if (!options.record.empty()) _loop->Record(options.record, _app->GetScenes().BuildList()[*first].name, appOptions.seed);
  try {
    _app->GetScenes().LoadSceneNow(*first);
    if (options.watch.value_or(!_headless && !engine::RunsInBrowser())) _loop->Watch();
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
    return Finish(1);
  }
  return std::nullopt;
}

bool Session::Frame() {
  try {
    return _loop->Frame();
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
  } catch (const ScreenshotError& e) {
    Fail(1, e.what());
  }
  _failed = 1;
  return false;
}

int Session::End() {
  if (_failed) return Finish(*_failed);
  _loop->End();
  try {
    _loop->Finish();
  } catch (const std::exception& e) {
    Fail(1, e.what());
    return Finish(1);
  }
  engine::Log::Info("ran {} frames{}; ended in scene '{}'", _loop->Frames(), _headless ? " headless" : "",
                    _app->GetScenes().ActiveScene().Name());
  int status = Finish(0);
  _loop.reset();
  return status;
}

// Writes the report when one was asked for; a report that cannot be written makes the run fail.
int Session::Finish(int status) {
  if (!_options.report.empty()) {
    try {
      WriteRunReport(_options.report, MakeReport(*_app, _loop ? _loop->Frames() : 0));
    } catch (const std::exception& e) {
      return Fail(1, std::string("--report: ") + e.what());
    }
  }
  return status;
}

}  // namespace

int Run(const RunOptions& options) {
  auto session = std::make_unique<Session>();
  if (std::optional<int> early = session->Begin(options)) return *early;
  return engine::DriveFrames(std::move(session));
}

}  // namespace app

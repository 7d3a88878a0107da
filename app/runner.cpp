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
#include "engine/platform/event_pump.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/app.h"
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

// The frames of one run: a window (or the offscreen frame headless), input
// from SDL and the script, the app's frame, screenshots, presentation.
class MainLoop : public engine::InputListener {
 public:
  MainLoop(engine::App& app, const RunOptions& options, bool headless, std::optional<InputScript> script)
      : _app(app),
        _options(options),
        _headless(headless),
        _script(std::move(script)),
        _shots(options.screenshot, options.screenshotAt, options.screenshotEvery),
        _window(engine::WindowOptions{{options.width, options.height}, headless, "prototypes"}),
        _events(_window) {
    engine::RenderSystem::Get().SetBackend(std::make_unique<engine::GlBackend>(_window));
    _events.SetListener(this);
  }
  ~MainLoop() override {
    _events.SetListener(nullptr);
    _reload.reset();
    _overlay.reset();
    if (_profiler && _trace) _profiler->RemoveSink(*_trace);
    // The GL backend must go before the window and its context.
    engine::RenderSystem::Get().SetBackend(std::make_unique<engine::NullBackend>());
  }

  long Frames() const { return _frames; }
  // Records from the first frame on; the window's frame size is what the fingers' pixels refer to.
  void Record(const std::filesystem::path& file, std::string scene, std::uint32_t seed) {
    const engine::Vector2Int frame = _window.FrameSize();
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
      std::printf("prototypes: recorded %ld frames to %s\n", _frames, _recorder->File().c_str());
    }
  }

  void Touched(const engine::RawTouch& touch) override {
    if (_recorder) _recorder->Touched(_frames + 1, touch);
  }
  void KeyChanged(const char* key, bool down) override {
    // F1 is the maker's, not the player's: it toggles the overlay and stays out of recordings.
    if (std::string_view(key) == "F1") {
      if (down) ShowOverlay(!_overlay || !_overlay->Shown());
      return;
    }
    if (_recorder) _recorder->KeyChanged(_frames + 1, key, down);
  }
  // The profiler and the overlay are made the first time they are wanted, so a run without them measures nothing.
  void ShowOverlay(bool shown) {
    if (!shown && !_overlay) return;
    if (!_overlay) _overlay.emplace(Profiler());
    _overlay->Show(shown);
  }

  // Runs until the frame limit or until the window is closed. Returns the frames run.
  long Run() {
    // A replayed recording runs as long as the session did.
    const bool replay = _script && _script->HasFrameTimes();
    const std::optional<long> limit = _options.frames ? _options.frames
                                      : replay        ? std::optional<long>(_script->RecordedFrames())
                                      : _headless     ? std::optional<long>(kDefaultHeadlessFrames)
                                                      : std::nullopt;
    const float fixedFrameTime = _options.frameTime.value_or(1.0f / 60.0f);
    const bool fixedTime = _headless || _options.frameTime.has_value();
    while (!limit || _frames < *limit) {
      if (!_events.Poll(_app)) {
        // A closed window ends the run at the frame it last drew: that frame is the last one.
        if (_shots.OwedAtClose(_frames)) ShootAgain();
        break;
      }
      ++_frames;
      if (_script) _script->Feed(_frames, _app);
      const bool shoot = _shots.Due(_frames, limit && _frames == *limit);
      if (_headless) engine::RenderSystem::Get().SetDrawing(shoot);
      float frameTime = _pacer.BeginFrame();
      if (fixedTime) {
        // A recorded frame replays with the time it took in the window.
        const std::optional<float> recorded = _script ? _script->FrameTime(_frames) : std::nullopt;
        frameTime = recorded.value_or(fixedFrameTime);
      }
      if (_recorder) _recorder->FrameTime(_frames, frameTime);
      _app.Step(frameTime);
      if (shoot) Shoot();
      _window.Present();
      if (_reload) _reload->Poll();
      if (!_headless) _pacer.EndFrame(_app.GetRunSettings(), _window);
    }
    // A run that ends at its frame limit quits like a closed window does.
    if (!_events.QuitRequested()) _app.NotifyQuit();
    return _frames;
  }

 private:
  void Shoot() {
    auto file = _shots.FileFor(_frames);
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      engine::RenderSystem::Get().ReadPixels().WritePng(file);
    } catch (const std::exception& e) {
      // The folder may have gone or filled up since the run started.
      throw ScreenshotError("--screenshot: cannot write frame " + std::to_string(_frames) + ": " + e.what());
    }
    std::printf("prototypes: wrote screenshot %s (frame %ld)\n", file.c_str(), _frames);
  }

  // Draws the frame that ran last once more, for a shot taken after it was presented.
  void ShootAgain() {
    engine::RenderSystem::Get().SetDrawing(true);
    engine::RenderSystem::Get().Render();
    Shoot();
  }

  engine::FrameProfiler& Profiler() {
    if (!_profiler) _profiler.emplace(_app);
    return *_profiler;
  }

  engine::App& _app;
  const RunOptions& _options;
  bool _headless;
  std::optional<InputScript> _script;
  ScreenshotPlan _shots;
  engine::Window _window;
  engine::EventPump _events;
  engine::FramePacer _pacer;
  std::optional<engine::FrameProfiler> _profiler;
  std::optional<engine::TraceWriter> _trace;
  std::optional<engine::DebugOverlay> _overlay;
  std::optional<engine::LiveReload> _reload;
  std::optional<SessionRecorder> _recorder;
  long _frames = 0;
};

}  // namespace

int Run(const RunOptions& asked) {
  const bool headless = asked.headless || !engine::HasDisplay();
  if (headless && !asked.record.empty()) return Fail(2, "--record: needs a window, and there is no display");
  if (headless) engine::UseHeadlessDrivers();

  std::optional<InputScript> script;
  if (!asked.inputScript.empty()) {
    try {
      script = InputScript::Load(asked.inputScript);
    } catch (const std::exception& e) {
      return Fail(2, std::string("--input: ") + e.what());
    }
  }
  // A recording brings the scene, seed and frame size it was made with; the command line still wins.
  RunOptions options = asked;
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
  appOptions.seed = RunSeed(options.seed, headless,
                            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  appOptions.dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
  appOptions.assetsDir = options.assetsDir;
  std::optional<engine::App> app;
  try {
    app.emplace(appOptions);
    RegisterAllTypes(*app);
    ApplyDeviceOptions(*app, options);
    app->GetScenes().SetBuildList(AppBuildList());
    InstallBackToHub(*app);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  if (options.listScenes) {
    const auto& list = app->GetScenes().BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) std::printf("%zu %s\n", i, list[i].name.c_str());
    return 0;
  }
  std::optional<int> first = ResolveScene(app->GetScenes(), options.scene);
  if (!first) return Fail(2, "--scene: no scene '" + options.scene + "' in the build list (see --list-scenes)");

  // Opening the sound device takes milliseconds: it opens with the app, not in the frame of the first sound.
  engine::SoundEffectPlayer::Instance();
  app->GetScenes().OnFirstSceneLoaded(&GameSystem::GameSettings::Load);
  long frames = 0;
  auto finish = [&](int status) {
    if (!options.report.empty()) {
      try {
        WriteRunReport(options.report, MakeReport(*app, frames));
      } catch (const std::exception& e) {
        return Fail(1, std::string("--report: ") + e.what());
      }
    }
    return status;
  };

  if (auto problem = CheckOutputPaths(options, app->AssetsDir(), appOptions.dataDir)) {
    Fail(2, problem->message);
    // The report is still written when its own path is not what is wrong.
    return problem->flag == "--report" ? 2 : finish(2);
  }

  std::optional<MainLoop> loop;
  try {
    loop.emplace(*app, options, headless, std::move(script));
  } catch (const std::exception& e) {
    return Fail(1, std::string("cannot open the ") + (headless ? "offscreen frame" : "window") + ": " + e.what());
  }
  try {
    if (!options.trace.empty()) loop->Trace(options.trace);
  } catch (const std::exception& e) {
    return Fail(2, std::string("--trace: ") + e.what());
  }
  if (options.overlay) loop->ShowOverlay(true);
  if (!options.record.empty()) loop->Record(options.record, app->GetScenes().BuildList()[*first].name, appOptions.seed);
  try {
    app->GetScenes().LoadSceneNow(*first);
    if (options.watch.value_or(!headless)) loop->Watch();
    frames = loop->Run();
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
    return finish(1);
  } catch (const ScreenshotError& e) {
    frames = loop->Frames();
    Fail(1, e.what());
    return finish(1);
  }
  try {
    loop->Finish();
  } catch (const std::exception& e) {
    Fail(1, e.what());
    return finish(1);
  }
  engine::Log::Info("ran {} frames{}; ended in scene '{}'", frames, headless ? " headless" : "",
                    app->GetScenes().ActiveScene().Name());
  int status = finish(0);
  loop.reset();
  return status;
}

}  // namespace app

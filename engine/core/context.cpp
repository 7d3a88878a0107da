/*
 * Keeps the running app reachable through one global pointer and manages the lifetime and frame
 * order of its subsystems. Each context saves the pointer it found and puts it back when
 * destroyed, so nested contexts must end in the reverse order of their creation. A subsystem
 * enters the frame order at once, or waits in a queue while a phase is running. The static time
 * getters read the current context's clock, so they throw when there is none.
 */
#include "engine/core/context.h"

#include <stdlib.h>

#include <algorithm>

#include "engine/core/scene_director.h"

namespace engine {

namespace {
Context* g_current = nullptr;

std::filesystem::path MakeTemporaryDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "prototypes-data-XXXXXX").string();
  // mkdtemp writes the generated name over the X's in place, so on success the same string is the
  // folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder in " + pattern);
  return pattern;
}
}  // namespace

Context& Context::Current() {
  if (!g_current) throw std::logic_error("no app is running");
  return *g_current;
}

bool Context::HasCurrent() { return g_current != nullptr; }

Context::Context(const AppOptions& options)
    : _previous(g_current), _random(options.seed), _logger(options.consoleLog, options.captureLog) {
  g_current = this;
  _clock.fixedDeltaTime = options.fixedDeltaTime;
  _assetsDir = options.assetsDir.empty() ? std::filesystem::path(PROTOTYPES_ASSETS_DIR) : options.assetsDir;
  _dataDir = options.dataDir;
  if (_dataDir.empty()) {
    _dataDir = MakeTemporaryDataDir();
    _ownsDataDir = true;
  }
  std::filesystem::create_directories(_dataDir);
  _scenes = std::make_unique<SceneDirector>();
}

void Context::UnloadScenes() { _scenes->UnloadAll(); }

void Context::DropSubsystemsAndScenes() {
  // The order and the queue hold raw pointers to what _subsystems owns, so they are emptied first.
  _frameOrder.clear();
  _joining.clear();
  _subsystems.clear();
  _scenes.reset();
}

void Context::JoinFrame(OrderedSubsystem subsystem) {
  // Inserting now could reallocate the vector that ForEachSubsystem is looping over.
  if (_phasesRunning > 0) {
    _joining.push_back(subsystem);
    return;
  }
  // After the last of its place, so subsystems of one place keep the order they were added in.
  auto at = std::upper_bound(_frameOrder.begin(), _frameOrder.end(), subsystem.order,
                             [](FrameOrder order, const OrderedSubsystem& s) { return order < s.order; });
  _frameOrder.insert(at, subsystem);
}

void Context::JoinWaitingSubsystems() {
  std::vector<OrderedSubsystem> joining;
  joining.swap(_joining);
  for (const OrderedSubsystem& s : joining) JoinFrame(s);
}

Context::~Context() {
  _frameOrder.clear();
  _joining.clear();
  _subsystems.clear();
  _scenes.reset();
  if (_ownsDataDir) {
    // With an error_code a failed removal does not throw, which would be fatal in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  g_current = _previous;
}

float Time::DeltaTime() { return Context::Current().GetClock().deltaTime; }
float Time::FixedDeltaTime() { return Context::Current().GetClock().fixedDeltaTime; }
float Time::TimeSinceStart() { return static_cast<float>(Context::Current().GetClock().time); }
long Time::FrameCount() { return Context::Current().GetClock().frameCount; }

}  // namespace engine

#pragma once
// The core of the app context: the services every module may reach (time,
// random, log, scenes, run settings, the asset and data folders), the engine
// subsystems that join the frame, and a typed slot for each service a module
// above core owns (the scheduler, fingers, keys, stores), so lower modules
// find the current one without knowing the App that assembles them.
//
// Only engine/runtime's App derives from this; game code and tests talk to
// App, lower engine modules to Context::Current().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/frame_phase.h"
#include "engine/core/log.h"
#include "engine/core/random_source.h"
#include "engine/core/subsystem.h"

namespace engine {

class SceneDirector;

struct AppOptions {
  std::uint32_t seed = 0;
  std::filesystem::path dataDir;    // empty: a fresh temporary folder, removed with the app
  std::filesystem::path assetsDir;  // the assets root; empty: the source tree's assets/
  bool consoleLog = true;
  bool captureLog = false;
  float fixedDeltaTime = 0.02f;
};

// App-wide run settings that the platform layer applies.
struct RunSettings {
  int targetFrameRate = -1;  // -1: platform default
  int vSyncCount = 1;
};

class Context {
 public:
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  static Context& Current();
  static bool HasCurrent();

  FrameClock& GetClock() { return _clock; }
  RandomSource& GetRandom() { return _random; }
  Logger& GetLogger() { return _logger; }
  SceneDirector& GetScenes() { return *_scenes; }
  RunSettings& GetRunSettings() { return _runSettings; }
  const std::filesystem::path& DataDir() const { return _dataDir; }
  const std::filesystem::path& AssetsDir() const { return _assetsDir; }

  // The profiling tools' view of the frame (null: none). The observer must
  // outlive its place here; set null before it goes.
  void SetFrameObserver(FrameObserver* observer) { _frameObserver = observer; }
  FrameObserver* GetFrameObserver() const { return _frameObserver; }
  void MarkPhase(FramePhase phase) {
    if (_frameObserver) _frameObserver->PhaseBegins(phase);
  }

  // How every module reaches a subsystem or a service, one rule for all:
  //   Find<T>() the one there is, or null;
  //   Get<T>()  the one there is, never null: a subsystem (T derives from Subsystem) that is not there yet is
  //             added, made by T::Create(Context&) when T declares one and by T's default constructor otherwise;
  //             a service that the app must provide (any other T) and did not is a wiring fault, which
  //             throws std::logic_error naming T.
  // Each type's own static accessor, Current(), is Context::Current().Get<T>().
  template <class T>
  T* Find() {
    if constexpr (std::is_base_of_v<Subsystem, T>) {
      // Type identities are compared by address: the whole program is one
      // executable, and this lookup runs many times a frame, where comparing
      // type names would cost a string compare per subsystem.
      for (auto& s : _subsystems)
        if (s.type == &typeid(T)) return static_cast<T*>(s.subsystem.get());
    } else {
      for (const auto& s : _services)
        if (s.type == &typeid(T)) return static_cast<T*>(s.service);
    }
    return nullptr;
  }
  template <class T>
  T& Get() {
    if (T* t = Find<T>()) return *t;
    if constexpr (std::is_base_of_v<Subsystem, T>) {
      if constexpr (requires(Context& c) { T::Create(c); })
        return Add(T::Create(*this));
      else
        return Add(std::make_unique<T>());
    } else {
      throw std::logic_error(std::string("no service ") + typeid(T).name() + " in this app");
    }
  }
  // Adds a subsystem made with what only the caller has (a test's sound output, say). Find and Get keep
  // answering with the first T added.
  template <class T>
  T& Add(std::unique_ptr<T> subsystem) {
    static_assert(std::is_base_of_v<Subsystem, T>, "Add takes a subsystem; the app provides services with Provide");
    T& ref = *subsystem;
    _subsystems.push_back({&typeid(T), std::move(subsystem)});
    JoinFrame({&ref, T::kFrameOrder});
    return ref;
  }
  // Calls `f` with every subsystem that is also an I (a world raycaster, say), in the order they were added.
  // Each subsystem remembers its last cast: touches ask for the raycasters on every finger move.
  template <class I, class F>
  void ForEachSubsystemOf(F&& f) {
    for (std::size_t i = 0; i < _subsystems.size(); ++i) {
      OwnedSubsystem& s = _subsystems[i];
      if (s.castType != &typeid(I)) {
        s.castType = &typeid(I);
        s.cast = dynamic_cast<I*>(s.subsystem.get());
      }
      if (s.cast) f(*static_cast<I*>(s.cast));
    }
  }

  // A service owned by the module above core that assembles the app, found with Find<T>() and Get<T>().
  template <class T>
  void Provide(T& service) {
    static_assert(!std::is_base_of_v<Subsystem, T>, "a subsystem joins with Add, not Provide");
    _services.push_back({&typeid(T), &service});
  }

 protected:
  explicit Context(const AppOptions& options);
  ~Context();

  // In the declared frame order. A phase may add a subsystem (a tween callback
  // making the first rigid body adds 2D physics); the new one waits and joins
  // the order, in its place, when the phase ends.
  template <class F>
  void ForEachSubsystem(F&& f) {
    PhaseRun run(*this);
    for (const OrderedSubsystem& s : _frameOrder) f(*s.subsystem);
  }
  // Unloads every scene, then drops the subsystems and the director, while the
  // services of the derived app still exist for the OnDestroy hooks.
  void UnloadScenes();
  void DropSubsystemsAndScenes();

  FrameClock _clock;

 private:
  struct OwnedSubsystem {
    const std::type_info* type;
    std::unique_ptr<Subsystem> subsystem;
    const std::type_info* castType = nullptr;  // the interface of the last ForEachSubsystemOf
    void* cast = nullptr;                      // the subsystem as that interface, or null
  };
  struct OrderedSubsystem {
    Subsystem* subsystem;
    FrameOrder order;
  };
  // Counts the phases running through the subsystems and, as the last one ends (even by an exception), lets
  // the subsystems added meanwhile join.
  class PhaseRun {
   public:
    explicit PhaseRun(Context& context) : _context(context) { ++_context._phasesRunning; }
    ~PhaseRun() {
      if (--_context._phasesRunning == 0 && !_context._joining.empty()) _context.JoinWaitingSubsystems();
    }
    PhaseRun(const PhaseRun&) = delete;
    PhaseRun& operator=(const PhaseRun&) = delete;

   private:
    Context& _context;
  };
  void JoinFrame(OrderedSubsystem subsystem);
  void JoinWaitingSubsystems();

  struct ProvidedService {
    const std::type_info* type;
    void* service;
  };

  Context* _previous;
  std::filesystem::path _dataDir;
  std::filesystem::path _assetsDir;
  bool _ownsDataDir = false;
  RandomSource _random;
  Logger _logger;
  RunSettings _runSettings;
  FrameObserver* _frameObserver = nullptr;
  std::vector<ProvidedService> _services;
  std::vector<OwnedSubsystem> _subsystems;   // in the order they were added, which owns them
  std::vector<OrderedSubsystem> _frameOrder;  // the same, in the order the frame runs them
  std::vector<OrderedSubsystem> _joining;     // added while a phase ran; they join as it ends
  int _phasesRunning = 0;
  std::unique_ptr<SceneDirector> _scenes;
};

}  // namespace engine

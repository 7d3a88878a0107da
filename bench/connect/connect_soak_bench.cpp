// One simulated hour of the connect game on the shipped scene, headless on
// the null backend: a seeded player draws chains (most of them along rising
// numbers, some broken off, now and then a lone piece), waits out each round,
// starts the next from the result screen, and now and then starts a new game
// in the middle of one. It checks what a long session must not do: log an
// error, or grow the resident memory beyond a small bound once warmed up.
//
// One iteration; `make bench` runs it with the others. PROTOTYPES_SOAK_SECONDS
// shortens or lengthens the simulated time (default 3600).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "games/connect/connect_battle_game_manager.h"
#include "tests/games/connect/connect_test_support.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr double kWarmUpSeconds = 300;   // pools, caches and the log reach their sizes
constexpr long kMaxGrowthKiB = 1024;     // what the rest of the hour may add
constexpr float kNeighbourReach = 1.6f;  // how far the player looks for the next number
constexpr int kAfterNewGame = 20;        // frames: the old field shrinks away in 0.2 s

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string SceneText() {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/ConnectBattle.scene.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double SoakSeconds() {
  const char* given = std::getenv("PROTOTYPES_SOAK_SECONDS");
  const double seconds = given ? std::atof(given) : 3600;
  return seconds > 0 ? seconds : 3600;
}

// The player: what the finger does next, decided a frame at a time.
class Player {
 public:
  Player(connect_test::ConnectApp& app, ConnectBattleGameManager& game) : _app(app), _game(game), _random(20240601) {}

  void Frame() {
    const auto state = _game.GetStateMachine().GetCurrentState();
    if (state != ConnectBattleGameState::Play) {
      if (_down) Lift();
      // The result (or title) screen for a second, then the play button.
      if (++_idle > 60) {
        _game.ChangeState(1);
        ++rounds;
        _idle = 0;
        _wait = kAfterNewGame;
      }
      return;
    }
    if (_wait > 0) {
      --_wait;
      return;
    }
    if (!_down) {
      StartChain();
    } else if (_links > 0) {
      Extend();
    } else {
      Lift();
      _wait = Between(10, 50);
    }
  }

  long rounds = 0;
  long chains = 0;
  long restartsMidGame = 0;

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
  engine::Vector2 ScreenOf(const ConnectObject& p) const {
    return engine::Camera::Main()->WorldToScreenPoint(p.GetTransform().Position()).XY();
  }

  void StartChain() {
    _pieces.clear();
    _app.Scene().FindObjectsOfType(_pieces);
    if (_pieces.empty()) return;
    _last = _pieces[static_cast<std::size_t>(Between(0, static_cast<int>(_pieces.size()) - 1))];
    _at = ScreenOf(*_last);
    _app.Down(0, _at);
    _down = true;
    _links = Between(0, 8);  // 0: a lone piece, which scores nothing
    ++chains;
  }

  void Extend() {
    --_links;
    // Now and then a new game starts in the middle of one, with the chain still held: it goes on
    // over the old field's pieces while they shrink away, and drops each one that goes.
    if (Between(0, 400) == 0) {
      _game.ChangeState(1);
      ++restartsMidGame;
      return;
    }
    if (!_last) {
      _links = 0;
      return;
    }
    ConnectObject* next = nullptr;
    _pieces.clear();
    _app.Scene().FindObjectsOfType(_pieces);
    const engine::Vector3 from = _last->GetTransform().Position();
    // Mostly the next number up close by; sometimes any neighbour, which the chain refuses.
    const bool follow = Between(0, 9) != 0;
    for (ConnectObject* p : _pieces) {
      if (p == _last.Get() || (follow && p->Num != _last->Num + 1)) continue;
      if (engine::Vector3::Distance(p->GetTransform().Position(), from) > kNeighbourReach) continue;
      next = p;
      break;
    }
    if (!next) {
      _links = 0;
      return;
    }
    _last = next;
    _at = ScreenOf(*next);
    _app.Move(0, _at);
  }

  void Lift() {
    _app.Up(0, _at);
    _down = false;
  }

  connect_test::ConnectApp& _app;
  ConnectBattleGameManager& _game;
  std::mt19937 _random;
  std::vector<ConnectObject*> _pieces;
  engine::Handle<ConnectObject> _last;  // pieces of an old field go while a chain may still be held
  engine::Vector2 _at;
  bool _down = false;
  int _links = 0;
  int _wait = 0;
  int _idle = 0;
};

void BM_ConnectSoakOneHour(benchmark::State& state) {
  const double seconds = SoakSeconds();
  for (auto _ : state) {
    const auto wallStart = std::chrono::steady_clock::now();
    connect_test::ConnectApp app(test_support::QuietOptions(7));
    app.LoadText(SceneText(), "ConnectBattle");
    auto* game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    Player player(app, *game);
    const long frames = static_cast<long>(seconds / kFrameTime);
    const long warmUpFrames = static_cast<long>(std::min(kWarmUpSeconds, seconds / 4) / kFrameTime);
    long rssAfterWarmUp = 0, rssPeak = 0;
    long bestScore = 0;
    for (long frame = 0; frame < frames; ++frame) {
      player.Frame();
      app.Step(1, kFrameTime);
      bestScore = std::max<long>(bestScore, game->Score());
      if (frame == warmUpFrames) rssAfterWarmUp = ResidentKiB();
      if (frame > warmUpFrames && frame % 3600 == 0) rssPeak = std::max(rssPeak, ResidentKiB());
      // The log is captured in memory; clearing it keeps what it holds from counting as growth.
      if (frame % 3600 == 0) app.Log().ClearCaptured();
    }
    const long rssEnd = ResidentKiB();
    rssPeak = std::max(rssPeak, rssEnd);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const long growth = rssPeak - rssAfterWarmUp;
    state.counters["simulated_s"] = seconds;
    state.counters["wall_s"] = wall;
    state.counters["rounds"] = static_cast<double>(player.rounds);
    state.counters["chains"] = static_cast<double>(player.chains);
    state.counters["restarts_mid_game"] = static_cast<double>(player.restartsMidGame);
    state.counters["best_score"] = static_cast<double>(bestScore);
    state.counters["errors"] = app.Log().ErrorCount();
    state.counters["rss_warm_kib"] = static_cast<double>(rssAfterWarmUp);
    state.counters["rss_growth_kib"] = static_cast<double>(growth);
    std::printf(
        "soak: %.0f s simulated in %.1f s: %ld rounds, %ld chains, %d errors, resident %ld KiB after warm-up, "
        "%+ld KiB at most since\n",
        seconds, wall, player.rounds, player.chains, app.Log().ErrorCount(), rssAfterWarmUp, growth);
    if (app.Log().ErrorCount() != 0) state.SkipWithError("the session logged errors");
    else if (growth > kMaxGrowthKiB) state.SkipWithError("resident memory grew beyond the bound");
  }
}
BENCHMARK(BM_ConnectSoakOneHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// The frame profiler and the trace file: every phase of every frame timed
// on a clock the test drives, heap allocations counted in the phase that made
// them, and a trace of 100 frames that reads back as Trace Event JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/diagnostics/frame_profiler.h"
#include "engine/diagnostics/heap_counter.h"
#include "engine/diagnostics/trace_writer.h"
#include "engine/render/render_system.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

// A clock that moves one millisecond each time it is read, so every phase has a known, non-zero length.
double g_now = 0;
double TickingClock() {
  g_now += 0.001;
  return g_now;
}

// Allocates in its Update only, so the count lands in that phase.
class Allocating : public engine::Component {
 protected:
  void Update() override { _last = std::make_shared<int>(1); }

 private:
  std::shared_ptr<int> _last;
};

struct Counted : engine::FrameSink {
  void FrameMeasured(const engine::FrameSample& sample) override { samples.push_back(sample); }
  std::vector<engine::FrameSample> samples;
};

class FrameTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 0;
    engine::SetHeapAllocationCounter(&engine::Allocations);
    char pattern[] = "/tmp/frame-trace-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    engine::SetHeapAllocationCounter(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(FrameTrace, EveryPhaseOfAFrameIsTimedInOrderAndAllocationsLandInThePhaseThatMadeThem) {
  test_support::TestApp app;
  engine::RenderSystem::Current();  // the null backend; it marks the draw
  app.Load([](engine::Scene& s) { s.CreateObject("A").AddComponent<Allocating>(); });
  engine::FrameProfiler profiler(app.App(), &TickingClock);
  Counted sink;
  sink.samples.reserve(8);
  profiler.AddSink(sink);
  app.Step(3);
  ASSERT_EQ(sink.samples.size(), 3u);
  const engine::FrameSample& f = sink.samples.back();
  EXPECT_EQ(f.frame, app.App().GetClock().frameCount);
  double previousStart = f.startSeconds;
  for (int i = 0; i < engine::kFramePhaseCount; ++i) {
    SCOPED_TRACE(std::string(engine::kFramePhaseNames[i]));
    EXPECT_GT(f.phases[i].seconds, 0);  // each was marked, so each took at least one clock tick
    EXPECT_GE(f.phases[i].startSeconds, previousStart);
    previousStart = f.phases[i].startSeconds;
  }
  EXPECT_GE(f.Phase(engine::FramePhase::Update).allocations, 1);
  EXPECT_EQ(f.Phase(engine::FramePhase::Physics).allocations, 0);
  long sum = 0;
  for (const auto& p : f.phases) sum += p.allocations;
  EXPECT_EQ(sum, f.allocations);
  EXPECT_NEAR(f.seconds, f.phases.back().startSeconds + f.phases.back().seconds - f.startSeconds, 1e-9);
  profiler.RemoveSink(sink);
}

TEST_F(FrameTrace, AProfilerSetUpMidFrameMeasuresFromTheNextAndLeavesNoObserverBehind) {
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  {
    engine::FrameProfiler profiler(app.App(), &TickingClock);
    profiler.PhaseBegins(engine::FramePhase::Draw);  // outside a frame: ignored
    profiler.FrameEnds();
    EXPECT_EQ(profiler.LastFrame().frame, 0);
    app.Step();
    EXPECT_EQ(profiler.LastFrame().frame, 1);
  }
  EXPECT_EQ(app.App().GetFrameObserver(), nullptr);
  app.Step();  // and the app runs on without it
}

// Without a render system nothing marks the draw: it still has its event, of no length.
TEST_F(FrameTrace, AHundredFramesGiveOneTraceEventPerPhasePerFrame) {
  const auto file = dir / "trace.json";
  {
    test_support::TestApp app;
    app.Load([](engine::Scene& s) { s.CreateObject("A").AddComponent<Allocating>(); });
    engine::FrameProfiler profiler(app.App(), &TickingClock);
    engine::TraceWriter trace(file);
    profiler.AddSink(trace);
    app.Step(100);
    profiler.RemoveSink(trace);
    trace.Close();
    EXPECT_EQ(trace.EventsWritten(), 100 * engine::kFramePhaseCount);
  }
  const nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
  ASSERT_TRUE(doc["traceEvents"].is_array());
  std::map<std::pair<long, std::string>, int> seen;
  double lastEnd = -1;
  for (const auto& e : doc["traceEvents"]) {
    ASSERT_TRUE(e["name"].is_string());
    ASSERT_TRUE(e["ph"].is_string());
    if (e["ph"] == "M") continue;  // the thread's name
    ASSERT_EQ(e["ph"], "X");
    for (const char* field : {"ts", "dur", "pid", "tid"}) ASSERT_TRUE(e[field].is_number()) << field;
    EXPECT_GE(e["ts"].get<double>(), lastEnd);  // phases follow each other, none overlaps
    lastEnd = e["ts"].get<double>() + e["dur"].get<double>();
    ++seen[{e["args"]["frame"].get<long>(), e["name"].get<std::string>()}];
    if (e["name"] == "update") {
      EXPECT_GE(e["args"]["allocations"].get<long>(), 1);
    }
  }
  EXPECT_EQ(seen.size(), 100u * engine::kFramePhaseCount);
  for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << key.first << " " << key.second;
  for (long frame = 1; frame <= 100; ++frame)
    for (auto name : engine::kFramePhaseNames) EXPECT_TRUE(seen.count({frame, std::string(name)}));
}

// A clock like a machine's: hours since boot, moving by uneven fractions of a microsecond.
double g_uneven = 0;
unsigned g_unevenState = 1;
double UnevenClock() {
  g_unevenState = g_unevenState * 1103515245u + 12345u;
  g_uneven += 1e-6 * (3 + static_cast<double>(g_unevenState >> 16 & 0x3ff) / 7.0);
  return 12345.678901 + g_uneven;
}

TEST_F(FrameTrace, ReadBackEveryPhaseEndsNoLaterThanTheNextOneStarts) {
  const auto file = dir / "trace.json";
  {
    test_support::TestApp app;
    app.Load([](engine::Scene& s) { s.CreateObject("A").AddComponent<Allocating>(); });
    engine::FrameProfiler profiler(app.App(), &UnevenClock);
    engine::TraceWriter trace(file);
    profiler.AddSink(trace);
    app.Step(200);
    profiler.RemoveSink(trace);
    trace.Close();
  }
  const nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
  std::map<long, std::pair<double, std::string>> lastEndByThread;  // as a viewer adds them, in doubles
  int pairs = 0;
  for (const auto& e : doc["traceEvents"]) {
    if (e["ph"] != "X") continue;
    const double ts = e["ts"].get<double>(), dur = e["dur"].get<double>();
    EXPECT_GE(dur, 0);
    const long thread = e["tid"].get<long>();
    if (auto last = lastEndByThread.find(thread); last != lastEndByThread.end()) {
      EXPECT_LE(last->second.first, ts) << last->second.second << " runs into " << e.dump();
      ++pairs;
    }
    lastEndByThread[thread] = {ts + dur, e.dump()};
  }
  EXPECT_EQ(pairs, 200 * engine::kFramePhaseCount - 1);
}

TEST_F(FrameTrace, ATraceThatCannotBeWrittenNamesItsFile) {
  try {
    engine::TraceWriter trace(dir / "no-such-folder" / "trace.json");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-folder/trace.json: cannot be written"), std::string::npos)
        << e.what();
  }
}

TEST_F(FrameTrace, MeasuringAndTracingAllocateNothingPerFrame) {
  const auto file = dir / "steady.json";
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  engine::FrameProfiler profiler(app.App(), &TickingClock);
  engine::TraceWriter trace(file);
  profiler.AddSink(trace);
  app.Step(10);  // the file's buffer and the first frames' growth come first
  EXPECT_EQ(engine::AllocationsDuring([&] { app.Step(60); }), 0);
  profiler.RemoveSink(trace);
}

}  // namespace

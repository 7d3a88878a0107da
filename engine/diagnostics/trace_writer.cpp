#include "engine/diagnostics/trace_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

TraceWriter::TraceWriter(const std::filesystem::path& file) : _file(std::in_place, file) {
  _out = _file->Stream();
  // A name for the one thread, so a viewer labels its row.
  std::fputs(
      "{\"displayTimeUnit\": \"ms\", \"traceEvents\": [\n"
      "{\"name\": \"thread_name\", \"ph\": \"M\", \"pid\": 1, \"tid\": 1, \"args\": {\"name\": \"main\"}}",
      _out);
}

TraceWriter::~TraceWriter() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor cannot report it; Close() called by the owner does.
  }
}

namespace {

// Times go out in ticks of 1/1024 microsecond: every tick count below 2^53
// prints exactly in ten decimals and reads back as exactly that double, so a
// reader's ts + dur is the end this writer meant, with no rounding step past
// the next event's start.
constexpr double kTicksPerSecond = 1e6 * 1024;
constexpr double kTicksPerMicrosecond = 1024;

long long Ticks(double seconds) { return std::llround(seconds * kTicksPerSecond); }

}  // namespace

void TraceWriter::FrameMeasured(const FrameSample& sample) {
  if (!_out) return;
  if (!_haveOrigin) {
    _origin = sample.startSeconds;
    _haveOrigin = true;
  }
  for (int i = 0; i < kFramePhaseCount; ++i) {
    const PhaseSample& p = sample.phases[i];
    const std::string_view name = kFramePhaseNames[i];
    // Start and end are each rounded once, the duration is their difference,
    // and a start that rounding put before the last end waits for it, so the
    // phases follow each other as read back, exactly.
    const long long start = std::max(Ticks(p.startSeconds - _origin), _lastEndTicks);
    const long long end = std::max(Ticks(p.startSeconds - _origin + p.seconds), start);
    _lastEndTicks = end;
    std::fprintf(_out,
                 ",\n{\"name\": \"%.*s\", \"cat\": \"frame\", \"ph\": \"X\", \"pid\": 1, \"tid\": 1, "
                 "\"ts\": %.10f, \"dur\": %.10f, \"args\": {\"frame\": %ld, \"allocations\": %ld}}",
                 static_cast<int>(name.size()), name.data(), static_cast<double>(start) / kTicksPerMicrosecond,
                 static_cast<double>(end - start) / kTicksPerMicrosecond, sample.frame, p.allocations);
    ++_events;
  }
}

void TraceWriter::Close() {
  if (!_out) return;
  std::fputs("\n]}\n", _out);
  _out = nullptr;
  _file->Commit();
}

}  // namespace engine

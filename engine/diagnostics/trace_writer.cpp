#include "engine/diagnostics/trace_writer.h"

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

void TraceWriter::FrameMeasured(const FrameSample& sample) {
  if (!_out) return;
  if (!_haveOrigin) {
    _origin = sample.startSeconds;
    _haveOrigin = true;
  }
  for (int i = 0; i < kFramePhaseCount; ++i) {
    const PhaseSample& p = sample.phases[i];
    const std::string_view name = kFramePhaseNames[i];
    std::fprintf(_out,
                 ",\n{\"name\": \"%.*s\", \"cat\": \"frame\", \"ph\": \"X\", \"pid\": 1, \"tid\": 1, "
                 "\"ts\": %.3f, \"dur\": %.3f, \"args\": {\"frame\": %ld, \"allocations\": %ld}}",
                 static_cast<int>(name.size()), name.data(), (p.startSeconds - _origin) * 1e6, p.seconds * 1e6,
                 sample.frame, p.allocations);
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

/*
 * Streams the JSON document piece by piece: the constructor writes its head, FrameMeasured appends
 * the phase events and Close writes the tail. They share _out, and once Close has set it to null,
 * further frames and closes do nothing.
 */
#include "engine/diagnostics/trace_writer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

TraceWriter::TraceWriter(const std::filesystem::path& file) : _file(file) {
  _out = std::fopen(file.c_str(), "w");
  if (!_out) throw std::runtime_error(file.string() + ": cannot be written: " + std::strerror(errno));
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
    // Times count from the first frame received: with an origin of 12.5 s, a phase starting at
    // 12.504 s gets the timestamp 4000.000.
    _origin = sample.startSeconds;
    _haveOrigin = true;
  }
  for (int i = 0; i < kFramePhaseCount; ++i) {
    const PhaseSample& p = sample.phases[i];
    const std::string_view name = kFramePhaseNames[i];
    // The thread name entry already stands in the array, so each event can lead with its comma and
    // none trails before the closing bracket.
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
  // The error flag stays set from any earlier failed write, and fclose can still fail while
  // flushing the buffer, so both are checked.
  const bool failed = std::ferror(_out) != 0;
  const bool closeFailed = std::fclose(_out) != 0;
  // Cleared before the throw, so the destructor's Close does not close the file twice.
  _out = nullptr;
  if (failed || closeFailed) throw std::runtime_error(_file.string() + ": could not be written in full");
}

}  // namespace engine

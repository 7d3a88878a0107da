#pragma once
// Writes the measured frames to a file in the Trace Event JSON format (the
// object form, {"traceEvents": [...]}), which the common trace viewers open:
// one complete event ("ph": "X") per phase per frame, timed in microseconds
// from the first frame (in steps of 1/1024, exact as doubles, so each phase
// ends, as a reader adds ts and dur, no later than the next starts), with the
// frame number and the phase's heap allocations as arguments. Events go out as
// each frame ends, through a buffered file, so a frame allocates nothing; the
// file is closed (and so a whole JSON document) when the writer goes. It is an
// OutputFile: written beside the target and renamed over it when closed, never
// opened on a FIFO.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/output_file.h"
#include "engine/diagnostics/frame_profiler.h"

namespace engine {

class TraceWriter : public FrameSink {
 public:
  // Opens `file` (its folder must exist). Throws std::runtime_error naming the file when it cannot be written.
  explicit TraceWriter(const std::filesystem::path& file);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void FrameMeasured(const FrameSample& sample) override;
  // Ends the document and closes the file; later frames are dropped. Throws when the file cannot be finished.
  void Close();
  long EventsWritten() const { return _events; }

 private:
  std::optional<OutputFile> _file;
  std::FILE* _out = nullptr;  // the file's stream until Close()
  bool _haveOrigin = false;
  double _origin = 0;
  long long _lastEndTicks = 0;  // where the last event written ends
  long _events = 0;
};

}  // namespace engine

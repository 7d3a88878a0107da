#pragma once
// When the run takes screenshots and what each file is called:
//   --screenshot FILE                  at the last frame, also when the window is closed
//   --screenshot FILE --screenshot-at N    at frame N
//   --screenshot FILE --screenshot-every N every N frames, as FILE-<frame>.png: the
//       frame number in six digits, and .png added when FILE has no extension
#include <filesystem>
#include <optional>

namespace app {

class ScreenshotPlan {
 public:
  ScreenshotPlan(std::filesystem::path file, std::optional<long> at, std::optional<long> every)
      : _file(std::move(file)), _at(at), _every(every) {}

  bool Wanted() const { return !_file.empty(); }
  // Whether frame `frame` is shot; `last` says it is the final frame of the run.
  bool Due(long frame, bool last) const;
  // Whether a run whose window closed after frame `frame` still owes its last-frame shot.
  bool OwedAtClose(long frame) const { return frame > 0 && Due(frame, true) && !Due(frame, false); }
  std::filesystem::path FileFor(long frame) const;

 private:
  std::filesystem::path _file;
  std::optional<long> _at;
  std::optional<long> _every;
};

}  // namespace app

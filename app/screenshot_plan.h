#pragma once
// When the run takes screenshots and what each file is called:
//   --screenshot FILE                  at the last frame
//   --screenshot FILE --screenshot-at N    at frame N
//   --screenshot FILE --screenshot-every N every N frames, as FILE-<frame>.png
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
  std::filesystem::path FileFor(long frame) const;

 private:
  std::filesystem::path _file;
  std::optional<long> _at;
  std::optional<long> _every;
};

}  // namespace app

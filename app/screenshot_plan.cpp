/*
 * Picks the frames to shoot and names their files.
 */
#include "app/screenshot_plan.h"

#include <fmt/format.h>

namespace app {

bool ScreenshotPlan::Due(long frame, bool last) const {
  if (!Wanted()) return false;
  // An interval overrides a single frame; either drops the last-frame shot.
  if (_every) return frame % *_every == 0;
  if (_at) return frame == *_at;
  return last;
}

std::filesystem::path ScreenshotPlan::FileFor(long frame) const {
  if (!_every) return _file;
  std::filesystem::path numbered = _file;
  const std::string extension = _file.has_extension() ? _file.extension().string() : ".png";
  // shot.png at frame 120 becomes shot-000120.png.
  numbered.replace_filename(fmt::format("{}-{:06}{}", _file.stem().string(), frame, extension));
  return numbered;
}

}  // namespace app

#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace engine {

FrameSchedule::Clock::time_point FrameSchedule::Next(Clock::time_point now, double period) {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  if (!_started || now > _deadline + step) {
    _started = true;
    _deadline = now + step;
  } else {
    _deadline += step;
  }
  return _deadline;
}

float FramePacer::BeginFrame() {
  const Clock::time_point now = Clock::now();
  float dt = 1.0f / 60.0f;
  if (_started) dt = std::min(std::chrono::duration<float>(now - _last).count(), kMaxDeltaTime);
  _started = true;
  _last = now;
  return dt;
}

void FramePacer::EndFrame(const RunSettings& settings, Window& window) {
  if (settings.vSyncCount != _appliedVSync) {
    _appliedVSync = settings.vSyncCount;
    _vsyncActive = window.SetVSync(settings.vSyncCount) && settings.vSyncCount > 0;
    if (settings.vSyncCount > 0 && !_vsyncActive) Log::Warning("vertical sync is not available; pacing by the clock");
    _schedule.Reset();
  }
  // With vertical sync the display paces the frames and the target rate does not apply.
  if (_vsyncActive || window.IsHeadless()) return;
  // Vertical sync asked for but refused: hold the display's usual rate rather than spin.
  int rate = settings.targetFrameRate > 0 ? settings.targetFrameRate : (settings.vSyncCount > 0 ? 60 : 0);
  if (rate <= 0) return;
  std::this_thread::sleep_until(_schedule.Next(Clock::now(), 1.0 / rate));
}

}  // namespace engine

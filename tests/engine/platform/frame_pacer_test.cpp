// Frame deadlines for a target rate: a steady grid that does not drift with
// short waits, started again after a frame that ran late. Time is given, not
// measured, so nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/frame_pacer.h"

namespace {

using engine::FrameSchedule;
using std::chrono::milliseconds;

TEST(FrameScheduleTest, DeadlinesKeepToAGridAndRestartAfterALateFrame) {
  FrameSchedule schedule;
  const FrameSchedule::Clock::time_point t0{};
  const double period = 0.010;
  struct Step {
    int nowMs;       // when the frame asks
    int deadlineMs;  // when it may end
  };
  const Step steps[] = {
      {0, 10},             // the first frame starts the grid
      {4, 20},             // a quick frame still waits for its slot
      {21, 30},            // a little late: the grid holds, the next slot is shorter
      {29, 40}, {75, 85},  // more than a whole period late: the grid starts again from now
      {86, 95},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.nowMs);
    auto deadline = schedule.Next(t0 + milliseconds(s.nowMs), period);
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(deadline - t0).count(), s.deadlineMs);
  }
  schedule.Reset();
  EXPECT_EQ(std::chrono::duration_cast<milliseconds>(schedule.Next(t0 + milliseconds(96), period) - t0).count(), 106);
}

}  // namespace

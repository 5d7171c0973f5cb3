// When each frame is shown, the same for every front end, whatever its clock counts (machine
// cycles, nanoseconds, microseconds).
#pragma once

#include <cstdint>

namespace frontends {

struct FramePace {
  uint32_t frames_per_second = 0;
  uint64_t ticks_per_second = 0;
  // How far behind a schedule may fall and still catch up: what the host's clock may add late.
  // A frame later than that starts a new schedule from itself.
  uint64_t longest_catch_up = 0;
};

// A clock that only the program moves (the headless machine's) is never late by itself.
FramePace VirtualClockPace(uint32_t frames_per_second, uint64_t ticks_per_second);
// A wall clock: a suspended machine or a dragged window starts again after a second instead of
// rushing through every frame it missed.
FramePace WallClockPace(uint32_t frames_per_second, uint64_t ticks_per_second);

// Frames shown since a schedule's first, which came at `start`.
struct FrameSchedule {
  bool started = false;
  uint64_t start = 0;
  uint64_t frames = 0;
};

struct FrameTime {
  // At or before the frame's completion: shown at once.
  uint64_t due = 0;
  FrameSchedule schedule;
};

// Frame n of a schedule is due n / fps after its first (rounded down), however late the ones
// before it were shown: a late frame shows at once and the next ones catch up. A late frame that
// comes after the program paused by itself (`waited`: a delay or a wait for a key), or too late
// to catch up, starts a new schedule, as the first frame does. Exact however long the run.
FrameTime ScheduleFrame(const FramePace& pace, FrameSchedule schedule, uint64_t completed_at,
                        bool waited);

// A front end's schedule: ScheduleFrame with its state kept.
class FramePacer {
 public:
  explicit FramePacer(const FramePace& pace) : pace_(pace) {}

  bool paced() const { return pace_.frames_per_second != 0; }
  void ProgramWaited() { waited_ = true; }
  // When the frame completed at `now` is due.
  uint64_t Due(uint64_t now);
  // The host held the show for `ticks` (paused): the schedule moves on with it.
  void Postpone(uint64_t ticks) { schedule_.start += ticks; }

 private:
  FramePace pace_;
  FrameSchedule schedule_;
  bool waited_ = false;
};

}  // namespace frontends

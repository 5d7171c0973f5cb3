/*
 * Works out when each frame is due from its schedule's start and frame count, so that rounding
 * does not add up; FramePacer keeps the schedule between calls.
 */
#include "frontends/frame_schedule.h"

namespace frontends {

namespace {

// In two parts, so that it does not overflow for years of frames.
uint64_t FrameOffset(const FramePace& pace, uint64_t frames) {
  const uint64_t fps = pace.frames_per_second;
  return frames / fps * pace.ticks_per_second + frames % fps * pace.ticks_per_second / fps;
}

FrameTime StartAt(uint64_t at) {
  return {at, {true, at, 0}};
}

}  // namespace

FramePace VirtualClockPace(uint32_t frames_per_second, uint64_t ticks_per_second) {
  return {frames_per_second, ticks_per_second, 0};
}

FramePace WallClockPace(uint32_t frames_per_second, uint64_t ticks_per_second) {
  return {frames_per_second, ticks_per_second, ticks_per_second};
}

FrameTime ScheduleFrame(const FramePace& pace, FrameSchedule schedule, uint64_t completed_at,
                        bool waited) {
  // A zero rate must return here, as FrameOffset divides by it.
  if (!schedule.started || pace.frames_per_second == 0) return StartAt(completed_at);
  ++schedule.frames;
  const uint64_t due = schedule.start + FrameOffset(pace, schedule.frames);
  // Testing `completed_at > due` first keeps the unsigned subtraction from wrapping. At 10 frames
  // and 1000 ticks per second from 0, frame 1 completed at 150 without a wait is still due at 100
  // if the catch-up limit is 50 or more; with a limit of 0 it restarts at 150.
  if (completed_at > due && (waited || completed_at - due > pace.longest_catch_up)) {
    return StartAt(completed_at);
  }
  return {due, schedule};
}

uint64_t FramePacer::Due(uint64_t now) {
  const FrameTime time = ScheduleFrame(pace_, schedule_, now, waited_);
  schedule_ = time.schedule;
  waited_ = false;
  return time.due;
}

}  // namespace frontends

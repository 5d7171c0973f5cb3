// The frames' PNGs encoded on a pool of threads and written in order by the thread that adds
// them: each file appears only after every frame before it, and the writes, their failures
// and the interrupts that stop them happen where they happened with one thread. A few frames
// wait per thread at most; the frame that finds no free place waits for one. Frames are handed
// over through atomics, and a thread with nothing to do looks for work a little while before
// it sleeps: a wake-up through the kernel cost the show's thread about a frame's encoding.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "image/png_writer.h"
#include "pc/screen_view.h"

namespace capture {

// The first frame that could not be written; none after it is.
struct FrameWriteFailure {
  std::string path;
  int error = 0;
  uint32_t frames_kept = 0;
};

class FrameWriters {
 public:
  // Frames go to DIRECTORY/000001.png, ... With `threads` 1 no thread is started: each frame
  // is encoded and written before Add returns.
  FrameWriters(const std::string& directory, unsigned threads);
  FrameWriters(const FrameWriters&) = delete;
  FrameWriters& operator=(const FrameWriters&) = delete;
  ~FrameWriters();

  // The next frame, copied (mode 13h pixels and a DAC palette); the frames encoded by now are
  // written. After a failure or a user interrupt no further frame is written.
  void Add(const pc::ScreenView& screen);
  // Writes every frame added so far.
  void WaitUntilWritten();
  // WaitUntilWritten, then stops the threads; Add may not follow.
  void Finish();
  const std::optional<FrameWriteFailure>& Failure() const { return failure_; }
  // The frames whose files are written whole.
  uint32_t frames_written() const;

  // A thread for each core this process may run on, four at most: the show's thread writes
  // every file, and on a machine of 15 cores more threads made the run no faster, only larger.
  static unsigned DefaultThreads();

 private:
  enum class SlotState { kFree, kReady, kEncoding, kEncoded };
  struct Slot {
    // Left uncleared: a place's pages are touched only once a frame is copied there.
    Slot() {}
    std::atomic<SlotState> state = SlotState::kFree;
    uint8_t pixels[pc::kVideoMemoryBytes];
    uint8_t palette[pc::kDacBytes];
    std::vector<uint8_t> png;
  };

  Slot& SlotOf(uint64_t frame) { return slots_[frame % slots_.size()]; }
  void Encode();
  // Takes the next frame no thread has taken, if there is one.
  bool Claim(uint64_t& frame);
  void EncodeSlot(Slot& slot, image::PngEncoder& encoder);
  // Waits a little while for `ready`, then on `condition` until it holds; `sleepers` counts
  // those asleep, for whoever makes it hold to wake them.
  template <typename Ready>
  void WaitFor(const Ready& ready, std::condition_variable& condition,
               std::atomic<unsigned>& sleepers);
  // Writes the frames encoded in order from the next one; with `until`, waits for those up to
  // it.
  void WriteEncoded(uint64_t until);
  void Store(uint64_t frame, const std::vector<uint8_t>& png);

  std::string directory_;
  std::vector<Slot> slots_;
  // Frames are counted from 0 here; their files from 1. Only the show's thread adds and writes.
  std::atomic<uint64_t> added_ = 0;
  std::atomic<uint64_t> next_to_encode_ = 0;
  // Frames written or given up; frames stored in files.
  uint64_t written_ = 0;
  uint64_t stored_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<unsigned> sleeping_encoders_ = 0;
  std::atomic<unsigned> sleeping_writers_ = 0;
  std::optional<FrameWriteFailure> failure_;
  bool given_up_ = false;
  image::PngEncoder own_encoder_;
  // Held only to fall asleep and to wake a sleeper, so that no wake-up is lost between.
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable encoded_;
  std::vector<std::thread> threads_;
};

}  // namespace capture

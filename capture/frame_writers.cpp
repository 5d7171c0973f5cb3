#include "capture/frame_writers.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "capture/capture_directory.h"
#include "pc/services/process.h"

namespace capture {

namespace {

// Enough for each thread to find its next frame waiting while the one before is written.
constexpr size_t kFramesPerThread = 2;
constexpr unsigned kMostUsefulThreads = 4;

}  // namespace

FrameWriters::FrameWriters(const std::string& directory, unsigned threads)
    : directory_(directory), slots_(threads > 1 ? threads * kFramesPerThread : 0) {
  if (threads <= 1) return;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    // A thread's stack is address space too: where there is none left for one, the threads
    // started do the work, or with none the show's own thread.
    try {
      threads_.emplace_back([this] { Encode(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

FrameWriters::~FrameWriters() {
  Finish();
}

unsigned FrameWriters::DefaultThreads() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return std::min(static_cast<unsigned>(CPU_COUNT(&allowed)), kMostUsefulThreads);
}

void FrameWriters::Add(const pc::ScreenView& screen) {
  const auto palette = pc::WidenDacPalette(screen.dac_palette.data());
  if (threads_.empty()) {
    const uint64_t frame = added_++;
    given_up_ = given_up_ || failure_ || pc::UserInterruptRequested();
    if (given_up_) return;
    Store(frame, own_encoder_.EncodeIndexed(screen.pixels.data(), pc::kScreenWidth,
                                            pc::kScreenHeight, palette.data(), true));
    written_ = added_;
    return;
  }
  std::unique_lock lock(mutex_);
  // A frame waits for its place, the frames before it written meanwhile.
  while (SlotOf(added_).state != SlotState::kFree) WriteEncoded(lock, written_ + 1);
  Slot& slot = SlotOf(added_);
  std::memcpy(slot.pixels, screen.pixels.data(), sizeof slot.pixels);
  std::memcpy(slot.palette, palette.data(), sizeof slot.palette);
  slot.state = SlotState::kReady;
  ++added_;
  // Another thread is woken only for more frames waiting than there are threads at work: each
  // wake-up costs the show's thread about as much as a frame's encoding.
  const uint64_t unclaimed = added_ - next_to_encode_;
  if (idle_threads_ > 0 && unclaimed > threads_.size() - idle_threads_) work_.notify_one();
  WriteEncoded(lock, 0);
}

void FrameWriters::Encode() {
  // The interrupts go to the show's thread, which writes: it stops at the file under way.
  pc::KeepUserInterruptsFromThisThread();
  // Made at the first frame: a thread that is never woken takes no memory.
  std::optional<image::PngEncoder> encoder;
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_threads_;
    work_.wait(lock, [&] { return stopping_ || next_to_encode_ < added_; });
    --idle_threads_;
    if (next_to_encode_ == added_) return;
    Slot& slot = SlotOf(next_to_encode_++);
    slot.state = SlotState::kEncoding;
    lock.unlock();
    if (!encoder) encoder.emplace();
    slot.png = encoder->EncodeIndexed(slot.pixels, pc::kScreenWidth, pc::kScreenHeight,
                                      slot.palette, true);
    lock.lock();
    slot.state = SlotState::kEncoded;
    if (waiting_for_encoding_) encoded_.notify_one();
  }
}

void FrameWriters::WriteEncoded(std::unique_lock<std::mutex>& lock, uint64_t until) {
  while (written_ < added_) {
    Slot& slot = SlotOf(written_);
    if (slot.state != SlotState::kEncoded) {
      if (written_ >= until) return;
      // No thread has taken the frame the writes wait for: this one encodes it, rather than
      // wait until a thread of a busy machine gets its turn.
      if (slot.state == SlotState::kReady) {
        ++next_to_encode_;
        slot.state = SlotState::kEncoding;
        lock.unlock();
        slot.png = own_encoder_.EncodeIndexed(slot.pixels, pc::kScreenWidth, pc::kScreenHeight,
                                              slot.palette, true);
        lock.lock();
        slot.state = SlotState::kEncoded;
        continue;
      }
      waiting_for_encoding_ = true;
      encoded_.wait(lock);
      waiting_for_encoding_ = false;
      continue;
    }
    given_up_ = given_up_ || failure_ || pc::UserInterruptRequested();
    if (!given_up_) {
      lock.unlock();
      Store(written_, slot.png);
      lock.lock();
    }
    slot.state = SlotState::kFree;
    ++written_;
  }
}

void FrameWriters::Store(uint64_t frame, const std::vector<uint8_t>& png) {
  const std::string path = directory_ + "/" + FrameFileName(static_cast<uint32_t>(frame + 1));
  if (image::WritePngFile(path, png)) {
    ++stored_;
    return;
  }
  // A write that an interrupt broke off is where the run stops, not a failure of its own.
  if (errno == EINTR && pc::UserInterruptRequested()) {
    given_up_ = true;
    return;
  }
  failure_ = FrameWriteFailure{path, errno, static_cast<uint32_t>(frame)};
}

void FrameWriters::WaitUntilWritten() {
  if (threads_.empty()) return;
  std::unique_lock lock(mutex_);
  WriteEncoded(lock, added_);
}

void FrameWriters::Finish() {
  WaitUntilWritten();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

uint32_t FrameWriters::frames_written() const {
  return static_cast<uint32_t>(stored_);
}

}  // namespace capture

#include "capture/frame_writers.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "capture/capture_directory.h"
#include "pc/services/process.h"

namespace capture {

namespace {

// Enough for each thread to find its next frame waiting while the one before is written.
constexpr size_t kFramesPerThread = 4;
constexpr unsigned kMostUsefulThreads = 4;
// Longer than the show takes to make its next frame, and than a frame's encoding; short enough
// that a thread left without work soon gives its core back.
constexpr auto kLookingBeforeSleep = std::chrono::microseconds(200);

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
  const uint64_t frame = added_.load(std::memory_order_relaxed);
  // A frame waits for its place, the frames before it written meanwhile.
  while (SlotOf(frame).state.load(std::memory_order_acquire) != SlotState::kFree) {
    WriteEncoded(written_ + 1);
  }
  Slot& slot = SlotOf(frame);
  std::memcpy(slot.pixels, screen.pixels.data(), sizeof slot.pixels);
  std::memcpy(slot.palette, palette.data(), sizeof slot.palette);
  slot.state.store(SlotState::kReady, std::memory_order_relaxed);
  added_.store(frame + 1);
  // A thread is woken only for more frames waiting than threads awake, which take them: each
  // wake-up costs the show's thread about as much as a frame's encoding.
  const unsigned sleeping = sleeping_encoders_.load();
  if (sleeping > 0 && frame + 1 - next_to_encode_.load() > threads_.size() - sleeping) {
    std::lock_guard lock(mutex_);
    work_.notify_one();
  }
  WriteEncoded(0);
}

bool FrameWriters::Claim(uint64_t& frame) {
  frame = next_to_encode_.load();
  while (frame < added_.load()) {
    if (next_to_encode_.compare_exchange_weak(frame, frame + 1)) return true;
  }
  return false;
}

void FrameWriters::EncodeSlot(Slot& slot, image::PngEncoder& encoder) {
  slot.state.store(SlotState::kEncoding, std::memory_order_relaxed);
  slot.png =
      encoder.EncodeIndexed(slot.pixels, pc::kScreenWidth, pc::kScreenHeight, slot.palette, true);
  // In one order with the count of sleeping writers, as the wait's look is: see WaitFor.
  slot.state.store(SlotState::kEncoded);
}

template <typename Ready>
void FrameWriters::WaitFor(const Ready& ready, std::condition_variable& condition,
                           std::atomic<unsigned>& sleepers) {
  const auto give_up = std::chrono::steady_clock::now() + kLookingBeforeSleep;
  for (;;) {
    for (int look = 0; look < 64; ++look) {
      if (ready()) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= give_up) break;
  }
  std::unique_lock lock(mutex_);
  // Counted before the last look, both in one order with `ready`'s change and the count's
  // reading that follows it: either the look sees the change or the changer sees a sleeper.
  ++sleepers;
  condition.wait(lock, ready);
  --sleepers;
}

void FrameWriters::Encode() {
  // The interrupts go to the show's thread, which writes: it stops at the file under way.
  pc::KeepUserInterruptsFromThisThread();
  // Made at the first frame: a thread that is never woken takes no memory.
  std::optional<image::PngEncoder> encoder;
  for (;;) {
    uint64_t frame = 0;
    if (!Claim(frame)) {
      WaitFor([this] { return stopping_.load() || next_to_encode_.load() < added_.load(); }, work_,
              sleeping_encoders_);
      if (stopping_.load() && next_to_encode_.load() >= added_.load()) return;
      continue;
    }
    if (!encoder) encoder.emplace();
    EncodeSlot(SlotOf(frame), *encoder);
    if (sleeping_writers_.load() > 0) {
      std::lock_guard lock(mutex_);
      encoded_.notify_one();
    }
  }
}

void FrameWriters::WriteEncoded(uint64_t until) {
  const uint64_t added = added_.load(std::memory_order_relaxed);
  while (written_ < added) {
    Slot& slot = SlotOf(written_);
    if (slot.state.load(std::memory_order_acquire) != SlotState::kEncoded) {
      if (written_ >= until) return;
      // No thread has taken the frame the writes wait for: this one encodes it, rather than
      // wait until a thread of a busy machine gets its turn.
      uint64_t expected = written_;
      if (next_to_encode_.compare_exchange_strong(expected, written_ + 1)) {
        EncodeSlot(slot, own_encoder_);
        continue;
      }
      WaitFor([&slot] { return slot.state.load() == SlotState::kEncoded; }, encoded_,
              sleeping_writers_);
      continue;
    }
    given_up_ = given_up_ || failure_ || pc::UserInterruptRequested();
    if (!given_up_) Store(written_, slot.png);
    slot.state.store(SlotState::kFree, std::memory_order_relaxed);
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
  WriteEncoded(added_.load());
}

void FrameWriters::Finish() {
  WaitUntilWritten();
  stopping_.store(true);
  {
    std::lock_guard lock(mutex_);
    work_.notify_all();
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

uint32_t FrameWriters::frames_written() const {
  return static_cast<uint32_t>(stored_);
}

}  // namespace capture

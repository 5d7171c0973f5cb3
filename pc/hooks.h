// What the PC does that others may watch: recorders, tests and front ends listen here, and the
// PC knows none of them. Each hook carries what happened, so that a listener needs nothing else
// of the machine. Each takes any number of listeners, told in the order they came. Listeners
// run on the thread that does the thing, under the machine lock; a listener may forget itself
// or others while it is told (a recorder that finishes on the way out). Any thread may listen
// or forget at any time: each hook guards its own listeners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "pc/cycles.h"
#include "pc/port_bus.h"
#include "pc/screen_view.h"

namespace pc {

using ListenerId = uint32_t;

template <typename... Args>
class Hook {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Listen(Listener listener) {
    std::lock_guard guard(mutex_);
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  void Forget(ListenerId id) {
    std::lock_guard guard(mutex_);
    for (auto& entry : listeners_) {
      if (entry.first == id) entry.second = nullptr;
    }
    if (telling_ == 0) RemoveForgotten();
  }
  bool Heard() const {
    std::lock_guard guard(mutex_);
    return !listeners_.empty();
  }
  void Tell(Args... args) {
    std::lock_guard guard(mutex_);
    ++telling_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].second) listeners_[i].second(args...);
    }
    if (--telling_ == 0) RemoveForgotten();
  }

 private:
  void RemoveForgotten() {
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
  }

  mutable std::recursive_mutex mutex_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId next_id_ = 1;
  int telling_ = 0;
};

// Listens for as long as it lives.
template <typename HookType>
class ScopedListener {
 public:
  template <typename Listener>
  ScopedListener(HookType& hook, Listener listener)
      : hook_(hook), id_(hook.Listen(std::move(listener))) {}
  ~ScopedListener() { hook_.Forget(id_); }
  ScopedListener(const ScopedListener&) = delete;
  ScopedListener& operator=(const ScopedListener&) = delete;

 private:
  HookType& hook_;
  ListenerId id_;
};

// The screen hooks carry the machine's time and the screen as it stands then.
using ScreenHook = Hook<Cycles, const ScreenView&>;
// Interleaved 16-bit stereo: the samples, their number of frames, and their rate in Hz.
using SoundHook = Hook<const int16_t*, uint32_t, uint32_t>;

struct MachineHooks {
  // A whole frame is in video memory; told before the front end shows it.
  ScreenHook frame_completed;
  // The video mode, the palette or the text screen changed outside a frame.
  ScreenHook screen_changed;
  // The program waits for a key and none is queued; told once a wait, before the front end
  // is asked for a key.
  ScreenHook key_wait;
  // Every access to the port bus, with the byte written or read.
  Hook<const PortAccess&> port_access;
  // An OPL2 register write, at the machine cycle the chip hears it.
  Hook<Cycles, uint8_t, uint8_t> opl_write;
  // Sound the synthesiser has rendered, at the output rate it carries.
  SoundHook sound_rendered;
  // The program begins to leave, before anything it says on the way out: a line kept up to
  // date in place on the terminal is taken away first. Told once.
  Hook<> leaving;
  // The run ends at the machine time given and the sound is all rendered; a listener that
  // could not finish what it wrote says so by clearing the flag.
  Hook<Cycles, bool&> shutting_down;
};

// The installed machine's hooks.
MachineHooks& Hooks();

}  // namespace pc

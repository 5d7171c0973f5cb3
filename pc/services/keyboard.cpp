/*
 * Serves key reads from the core's queue and turns to the front end when the queue has nothing to
 * give.
 */
#include "pc/services/keyboard.h"

#include <optional>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/machine_time.h"
#include "pc/services/video.h"

namespace pc {

void QueueKey(KeyWord key) {
  Core().keyboard.Queue(key);
}

void FlushKeyboard() {
  CurrentFrontEnd().TakeWaitingKeys();
  Core().keyboard.Flush();
}

bool KeyWaiting() {
  CurrentFrontEnd().KeyPolled();
  return Core().keyboard.KeyWaiting();
}

uint8_t ReadKeyCode() {
  MachineCore& core = Core();
  if (const std::optional<uint8_t> code = core.keyboard.ReadCode()) return *code;
  // Set before the hook is told, so that WaitingForKey() is already true there. The loop below
  // reads again after each wait, since one may end without a key.
  core.waiting_for_key = true;
  Hooks().key_wait.Tell(MachineNow(), CurrentScreen());
  std::optional<uint8_t> code;
  while (!(code = core.keyboard.ReadCode())) CurrentFrontEnd().WaitForKey();
  core.waiting_for_key = false;
  return *code;
}

bool WaitingForKey() {
  return Core().waiting_for_key;
}

}  // namespace pc

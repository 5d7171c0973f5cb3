#include "shell/credits_page.h"

#include "platform/keyboard.h"
#include "shell/last_key.h"

namespace shell {

// Not built yet: waits for the key only.
void ShowCreditsPage() {
  platform::FlushKeyboard();
  LastKey = platform::ReadKeyCode();
}

}  // namespace shell

#include "pc/internal/screen_changed.h"

#include "pc/front_end.h"
#include "pc/hooks.h"

namespace pc {

void TellScreenChanged() {
  Hooks().screen_changed.Tell();
  CurrentFrontEnd().ScreenChanged();
}

}  // namespace pc

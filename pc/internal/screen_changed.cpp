/*
 * Passes one screen change on to two receivers, the hook's listeners getting the machine time too.
 */
#include "pc/internal/screen_changed.h"

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/machine_time.h"
#include "pc/services/video.h"

namespace pc {

void TellScreenChanged() {
  Hooks().screen_changed.Tell(MachineNow(), CurrentScreen());
  CurrentFrontEnd().ScreenChanged();
}

}  // namespace pc

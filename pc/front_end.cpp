/*
 * SetFrontEnd turns null into the core's inert front end, so CurrentFrontEnd dereferences the
 * pointer without a check.
 */
#include "pc/front_end.h"

#include "pc/internal/machine_core.h"

namespace pc {

void SetFrontEnd(FrontEnd* front_end) {
  MachineCore& core = Core();
  core.front_end = front_end ? front_end : &core.inert_front_end;
}

FrontEnd& CurrentFrontEnd() {
  return *Core().front_end;
}

void InstallFrontEnd(std::unique_ptr<FrontEnd> front_end) {
  SetFrontEnd(front_end.get());
  Core().owned_front_end = std::move(front_end);
}

void ReleaseFrontEnd() {
  // The pointer leaves the owned front end before that is destroyed.
  SetFrontEnd(nullptr);
  Core().owned_front_end.reset();
}

}  // namespace pc

// The page in virtual time, for tests: the headless front end's clock and scripted keys, with
// the canvas showing where the run has got to each time the browser gets its turn.
#pragma once

#include <memory>

#include "frontends/web/page_options.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace frontends {

// Shows `machine`.
std::unique_ptr<pc::FrontEnd> CreateHeadlessPage(pc::Machine& machine, const PageOptions& options);

}  // namespace frontends

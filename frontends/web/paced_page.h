// The page in real time: frames at their pace on the browser's clock, the page's keys, the
// sound through Web Audio. Every wait gives the browser its turn (Asyncify unwinds the program
// there).
#pragma once

#include <memory>

#include "frontends/web/page_options.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace frontends {

// Shows `machine`.
std::unique_ptr<pc::FrontEnd> CreatePacedPage(pc::Machine& machine, const PageOptions& options);

}  // namespace frontends

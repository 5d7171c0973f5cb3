// The front end in a web page: the canvas, the page's keys and Web Audio, paced by the
// browser's clock; or, for tests, the headless front end's virtual time with the page drawing
// along. Every wait gives the browser its turn (Asyncify unwinds the program there).
#pragma once

#include <memory>

#include "frontends/web/page_options.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace frontends {

// Shows `machine`.
std::unique_ptr<pc::FrontEnd> CreateWebFrontEnd(pc::Machine& machine, const PageOptions& options);

}  // namespace frontends

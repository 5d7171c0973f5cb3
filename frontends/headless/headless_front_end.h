// The front end with no window: virtual time that moves only when the program waits or
// completes a frame, keys from a script, and the space bar for any wait nothing answers.
#pragma once

#include <memory>

#include "frontends/run_options.h"
#include "pc/front_end.h"

namespace frontends {

std::unique_ptr<pc::FrontEnd> CreateHeadlessFrontEnd(const RunOptions& options);

}  // namespace frontends

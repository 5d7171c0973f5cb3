// The front end for tests and recording: virtual time, scripted keys, capture to files.
#pragma once

#include <memory>

#include "platform/command_line.h"
#include "platform/front_end.h"

namespace platform {

std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd(const HeadlessOptions& options);

}  // namespace platform

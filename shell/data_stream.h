// The media appended to the program's own file, read strictly forwards.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace shell {

extern platform::File DataStream;

void OpenDataStream();

}  // namespace shell

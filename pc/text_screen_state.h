// What the text screen holds, for front ends and tests to read.
#pragma once

#include "pc/screen_view.h"
#include "pc/text_screen.h"

namespace pc {

const TextScreenState& CurrentTextScreen();

}  // namespace pc

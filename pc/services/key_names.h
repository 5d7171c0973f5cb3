// The keys a script or a command line may name, as the key words the BIOS gives for them.
#pragma once

#include <optional>
#include <string_view>

#include "pc/services/keyboard.h"

namespace pc {

// esc, space, enter, a letter, a digit, up, down, left, right, f1 ... f12, in either case.
std::optional<KeyWord> KeyWordByName(std::string_view name);

}  // namespace pc

// The one table of the program's options. The command line (--rate 44100), the page's query
// (?rate=44100), --help, the man page made from --help and the bash completion that reads
// --help all come from it, so none of them can tell another story.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/option_value.h"

namespace app {

using Option = OptionRow<CommandLine>;

std::span<const Option> Options();
// As --opl and opl= name it.
std::string_view OplCoreName(pc::OplCore core);
const Option* FindOption(std::string_view name);

// Checks `text` against the option's kind and, when it passes, applies it. False, with `why`
// saying what the value needs (without naming the option), when it does not.
bool ApplyOption(const Option& option, std::string_view text, CommandLine& command_line,
                 std::string& why);

}  // namespace app

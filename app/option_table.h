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

// A value that has passed its kind's checks.
struct OptionValue {
  std::string_view text;
  // The number for a whole number, the chosen entry's index for a choice.
  uint32_t number = 0;
  frontends::KeyScript keys;
};

struct Option {
  // As the page's parameter; the command line puts "--" before it.
  std::string_view name;
  // How --help names the value (FILE, DIR, N); empty for an option that takes none. A choice's
  // value is its choices joined by '|', which the bash completion offers.
  std::string_view value_name;
  ValueKind kind;
  uint32_t low = 0;
  uint32_t high = 0;
  std::span<const std::string_view> choices;
  std::string_view help;
  // The page takes it as a query parameter too.
  bool in_page = false;
  void (*apply)(const OptionValue& value, CommandLine& command_line);
};

std::span<const Option> Options();
// As --opl and opl= name it.
std::string_view OplCoreName(pc::OplCore core);
const Option* FindOption(std::string_view name);

// Checks `text` against the option's kind and, when it passes, applies it. False, with `why`
// saying what the value needs (without naming the option), when it does not.
bool ApplyOption(const Option& option, std::string_view text, CommandLine& command_line,
                 std::string& why);

}  // namespace app

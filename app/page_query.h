// The page's query string read with the program's one table of options: ?seed=7&keys=100:esc
// is --seed 7 --keys 100:esc, for the options that make sense in a browser.
#pragma once

#include <string>
#include <string_view>

#include "app/command_line.h"

namespace app {

// `query` as location.search gives it, with or without its "?". False, with `error` set to one
// line naming the parameter as the page's address has it, for an unknown parameter or a bad
// value.
bool ParsePageQuery(std::string_view query, CommandLine& options, std::string& error);

// The options as a JSON object, for the page's window.vgashow.options.
std::string PageOptionsJson(const CommandLine& options);

}  // namespace app

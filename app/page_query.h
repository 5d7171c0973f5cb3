// The page's query string read with the program's one table of options: ?seed=7&keys=100:esc
// is --seed 7 --keys 100:esc, for the options that make sense in a browser.
#pragma once

#include <string>
#include <string_view>

#include "app/command_line.h"

namespace app {

// `query` as location.search gives it, with or without its "?". False, with `error` set to one
// line naming the parameter as the page's address has it, for an unknown parameter, a bad
// value or a parameter given twice; then `without_fault`, when given, is the query without the
// parameter at fault, for a link that plays the show all the same. data= is the page's own
// (it fetches the stream before the program starts): checked here, left to the page.
bool ParsePageQuery(std::string_view query, CommandLine& options, std::string& error,
                    std::string* without_fault = nullptr);

// The options as a JSON object, for the page's window.vgashow.options.
std::string PageOptionsJson(const CommandLine& options);

}  // namespace app

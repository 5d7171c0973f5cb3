// How the page runs the show, from its query string: the command line's options that make
// sense in a browser, as ?seed=7&keys=100:esc&headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/headless/headless_options.h"
#include "pc/machine.h"

namespace frontends {

struct PageOptions {
  // Virtual time as the headless front end keeps it: frames as fast as the browser draws them,
  // keys from the script, unanswered key waits get the space bar.
  bool headless = false;
  // fps and keys; in a paced run the keys are typed at their frames and waits too.
  HeadlessOptions run;
  // The keys parameter as given.
  std::string keys_text;
  bool sound = true;
  pc::OplCore opl_core = pc::OplCore::kNuked;
  uint32_t rate_hz = 48000;
  std::optional<uint32_t> seed;
};

// `query` as location.search gives it, with or without its "?". False, with `error` set to
// one line naming the parameter, for an unknown parameter or a bad value.
bool ParsePageQuery(std::string_view query, PageOptions& options, std::string& error);

// The options as a JSON object, for the page's window.vgashow.options.
std::string PageOptionsJson(const PageOptions& options);

}  // namespace frontends

// How the page's front end runs the show; app/ reads them from the page's query.
#pragma once

#include <cstdint>

#include "frontends/run_options.h"
#include "pc/run_defaults.h"

namespace frontends {

struct PageOptions {
  // Virtual time as the headless front end keeps it: frames as fast as the browser draws them,
  // keys from the script, unanswered key waits get the space bar.
  bool headless = false;
  // fps and keys; in a paced run the keys are typed at their frames and waits too.
  RunOptions run;
  bool sound = true;
  uint32_t rate_hz = pc::kDefaultSoundRateHz;
};

}  // namespace frontends

/*
 * Chooses the front end once, from the headless option; either page gets the same machine and
 * options unchanged.
 */
#include "frontends/web/web_front_end.h"

#include "frontends/web/headless_page.h"
#include "frontends/web/paced_page.h"

namespace frontends {

std::unique_ptr<pc::FrontEnd> CreateWebFrontEnd(pc::Machine& machine, const PageOptions& options) {
  return options.headless ? CreateHeadlessPage(machine, options)
                          : CreatePacedPage(machine, options);
}

}  // namespace frontends

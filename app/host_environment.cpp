#include "app/host_environment.h"

#include <cstdlib>

extern char** environ;

namespace app {

std::vector<std::string> HostEnvironment() {
  std::vector<std::string> strings;
  for (char** entry = environ; entry && *entry; ++entry) strings.emplace_back(*entry);
  return strings;
}

uint32_t FailingAllocationFromEnvironment() {
  const char* value = std::getenv("VGASHOW_FAIL_ALLOCATION");
  if (!value) return 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(value, &end, 10);
  return *end == 0 ? static_cast<uint32_t>(number) : 0;
}

}  // namespace app

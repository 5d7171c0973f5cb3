// libFuzzer target: the command line and its --keys script. The input is the arguments,
// zero-separated; the whole input is also parsed as a key script on its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "frontends/key_script.h"

namespace {

std::vector<std::string_view> ZeroSeparated(std::string_view input) {
  std::vector<std::string_view> parts;
  while (!input.empty()) {
    const size_t zero = input.find('\0');
    parts.push_back(input.substr(0, zero));
    if (zero == std::string_view::npos) break;
    input.remove_prefix(zero + 1);
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> arguments = ZeroSeparated(input);
  app::CommandLine command_line;
  std::string error;
  // A refusal always says why.
  if (!app::ParseCommandLine(arguments, command_line, error) && error.empty()) std::abort();

  frontends::KeyScript script;
  error.clear();
  if (!frontends::ParseKeyScript(input, script, error)) {
    if (error.empty()) std::abort();
  } else {
    for (const auto& key : script.at_frames) {
      if (key.frame == 0) std::abort();
    }
  }
  return 0;
}

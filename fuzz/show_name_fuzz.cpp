// libFuzzer target: any bytes as what follows a show's pictures, and as a name given to
// vgashow-make. Whatever comes, the name read is one that may be shown (or ours), and the file
// name made from a name holds no separator, no quote and no control.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/show_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string read = runtime::ShowNameIn(data, size, 0);
  if (read != runtime::kOurName && !runtime::CheckShowName(read).empty()) std::abort();
  const std::string given(reinterpret_cast<const char*>(data), size);
  for (const char c : runtime::FileNameOf(given)) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80 && !std::isalnum(byte) && c != '-' && c != '_' && c != '.') std::abort();
  }
  return 0;
}

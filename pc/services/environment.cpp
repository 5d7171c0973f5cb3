/*
 * Builds the environment block, reads variables back out of it and finds files along a path list.
 * A lookup walks the core's block string by string and stops at the empty one, so the count and
 * program path behind it are never taken for variables.
 */
#include "pc/services/environment.h"

#include <sys/stat.h>

#include <vector>

#include "pc/internal/machine_core.h"

namespace pc {

namespace {

constexpr size_t kLongestValue = 255;

void AppendString(std::vector<uint8_t>& block, std::string_view text) {
  block.insert(block.end(), text.begin(), text.end());
  block.push_back(0);
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// DOS 3 layout: the strings, an empty string, the count word 1, the program's full path.
std::vector<uint8_t> MakeEnvironmentBlock(const std::vector<std::string>& strings,
                                          const std::string& program_path) {
  std::vector<uint8_t> block;
  for (const std::string& entry : strings) {
    // An empty entry would add a lone zero, which a lookup takes for the end of the strings.
    if (!entry.empty()) AppendString(block, entry);
  }
  // With no variable at all DOS still starts the block with a pair of zeros.
  if (block.empty()) block.push_back(0);
  block.push_back(0);
  block.push_back(1);
  block.push_back(0);
  AppendString(block, program_path);
  return block;
}

std::span<const uint8_t> GetEnvironmentBlock() {
  return Core().environment_block;
}

std::string GetEnvironmentValue(std::string_view name) {
  const std::vector<uint8_t>& block = Core().environment_block;
  size_t start = 0;
  while (start < block.size() && block[start] != 0) {
    size_t end = start;
    while (end < block.size() && block[end] != 0) ++end;
    const std::string_view entry(reinterpret_cast<const char*>(block.data()) + start, end - start);
    // The size test comes first so that entry[name.size()] exists; the '=' keeps PATH from
    // matching PATHS=x.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return std::string(entry.substr(name.size() + 1, kLongestValue));
    }
    start = end + 1;
  }
  return {};
}

std::string SearchFile(std::string_view name, std::string_view list) {
  std::string candidate(name);
  if (IsRegularFile(candidate)) return candidate;
  while (!list.empty()) {
    const size_t separator = list.find(':');
    const std::string_view entry = list.substr(0, separator);
    // "a:b" leaves "b"; the last entry leaves an empty list, which ends the loop.
    list = separator == std::string_view::npos ? std::string_view{} : list.substr(separator + 1);
    // Skipped, so "a::b" tries only a and b, and back() below never meets an empty string.
    if (entry.empty()) continue;
    candidate = std::string(entry);
    if (candidate.back() != '/') candidate += '/';
    candidate += name;
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace pc

#include "app/installed_stream.h"

#include <filesystem>
#include <system_error>

#include "runtime/program_stream.h"

namespace app {

std::string InstalledStreamFor(const std::string& program_path) {
  std::error_code failed;
  if (runtime::LocateProgramStream(program_path).bytes > 0) return {};
  // Found from the program's directory, so that an installed tree still plays once moved.
  const std::filesystem::path stream =
      std::filesystem::path(program_path).parent_path() / VGASHOW_STREAM_FROM_PROGRAM_DIRECTORY;
  return std::filesystem::is_regular_file(stream, failed) ? stream.lexically_normal().string()
                                                          : std::string{};
}

}  // namespace app

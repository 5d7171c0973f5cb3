#include "app/stream_name.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "runtime/program_stream.h"
#include "runtime/show_name.h"
#include "runtime/stream_length.h"

namespace app {

namespace {

// The longest stream a show may be: a song of 255 instruments and tracks of 64 KiB, the
// pictures, the credits page and the name.
constexpr size_t kMostStreamBytes = runtime::kSongHeaderBytes +
                                    255 * runtime::kInstrumentRecordBytes + 255 * (2 + 65535) +
                                    runtime::kPictureBlocksBytes + runtime::kCreditsBlockBytes +
                                    sizeof runtime::kNameMark + 1 + runtime::kMostNameBytes;

}  // namespace

std::string ShowNameOfFile(const std::string& path, bool own_file) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
  const runtime::ProgramStream carried =
      own_file ? runtime::LocateProgramStream(path) : runtime::ProgramStream{0, size, false};
  if (!in || carried.bytes == 0) return runtime::kOurName;
  in.seekg(static_cast<std::streamoff>(carried.start));
  std::vector<uint8_t> stream(std::min<uint64_t>(kMostStreamBytes, carried.bytes));
  in.read(reinterpret_cast<char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  return runtime::ShowNameOf(stream.data(), static_cast<size_t>(in.gcount()));
}

}  // namespace app

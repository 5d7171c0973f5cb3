/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged; a file that cannot be
 * opened reads as empty, because its stream iterator starts at the end.
 */
#include "tests/support/file_contents.h"

#include <fstream>
#include <iterator>

namespace support {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace support

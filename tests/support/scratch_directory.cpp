/*
 * Makes a uniquely named directory on construction, builds paths below it and deletes the whole
 * tree on destruction.
 */
#include "tests/support/scratch_directory.h"

#include <stdlib.h>

#include <stdexcept>

#include "tests/support/file_contents.h"

namespace support {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vgashow-test-XXXXXX").string();
  // mkdtemp fills in the X's of pattern in place, so path_ can be taken from it only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::File(const std::string& name) const {
  return (path_ / name).string();
}

std::string ScratchDirectory::Write(const std::string& name,
                                    const std::vector<uint8_t>& bytes) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  WriteWholeFile(File(name), std::string(bytes.begin(), bytes.end()));
  return File(name);
}

}  // namespace support

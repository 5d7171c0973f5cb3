/*
 * Detaches whatever is mounted at "small" before directory_ is destroyed, and counts newline
 * characters, so an unended last line adds nothing.
 */
#include "tests/support/small_disk_scratch.h"

#include <sys/mount.h>

#include <algorithm>

namespace support {

SmallDiskScratch::~SmallDiskScratch() {
  umount2(directory_.File("small").c_str(), MNT_DETACH);
}

size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace support

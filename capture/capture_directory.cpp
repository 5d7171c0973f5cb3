#include "capture/capture_directory.h"

#include <cstdio>
#include <filesystem>

namespace capture {

namespace {

constexpr size_t kDigits = 6;
constexpr std::string_view kTextPrefix = "text-";
constexpr std::string_view kExtension = ".png";

template <typename Visit>
void ForEachCapture(const std::string& directory, Visit visit) {
  std::error_code failure;
  for (std::filesystem::directory_iterator entry(directory, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    CaptureName name;
    // Only files hold captures: a pipe at a frame's name is a reader waiting for it.
    if (ParseCaptureName(entry->path().filename().string(), name) &&
        entry->symlink_status(failure).type() == std::filesystem::file_type::regular) {
      visit(entry->path(), name);
    }
  }
}

}  // namespace

bool ParseCaptureName(const std::string& name, CaptureName& capture_name) {
  std::string_view rest = name;
  capture_name.text = rest.starts_with(kTextPrefix);
  if (capture_name.text) rest.remove_prefix(kTextPrefix.size());
  if (rest.size() != kDigits + kExtension.size() || !rest.ends_with(kExtension)) return false;
  capture_name.number = 0;
  for (size_t i = 0; i < kDigits; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    capture_name.number = capture_name.number * 10 + static_cast<uint32_t>(rest[i] - '0');
  }
  return true;
}

std::string FrameFileName(uint32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "%06u.png", number);
  return name;
}

std::string TextScreenFileName(uint32_t number) {
  return std::string(kTextPrefix) + FrameFileName(number);
}

uint32_t CountCaptures(const std::string& directory) {
  uint32_t count = 0;
  ForEachCapture(directory, [&count](const std::filesystem::path&, CaptureName) { ++count; });
  return count;
}

uint32_t RemoveCapturesBeyond(const std::string& directory, uint32_t last_frame,
                              uint32_t last_text) {
  uint32_t removed = 0;
  ForEachCapture(directory, [&](const std::filesystem::path& path, CaptureName name) {
    std::error_code failure;
    if (name.number > (name.text ? last_text : last_frame) &&
        std::filesystem::remove(path, failure)) {
      ++removed;
    }
  });
  return removed;
}

}  // namespace capture

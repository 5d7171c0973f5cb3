// The files a --frames directory holds: DIR/000001.png, ... for frames and
// DIR/text-000001.png, ... for text screens.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace capture {

struct CaptureName {
  bool text = false;
  uint32_t number = 0;
};

// True when `name` (without a directory) is a frame's or a text screen's.
bool ParseCaptureName(const std::string& name, CaptureName& capture_name);
// "000042.png", "text-000003.png".
std::string FrameFileName(uint32_t number);
std::string TextScreenFileName(uint32_t number);
// What `directory` holds at the names of frames and text screens: how many are this program's
// (PNG files with its mark), and the first that is not (a link, a pipe, a directory, anyone
// else's file), with its lstat mode. Nothing when it does not exist.
struct CaptureScan {
  uint32_t own = 0;
  std::string foreign_name;
  mode_t foreign_mode = 0;
};
CaptureScan ScanCaptures(const std::string& directory);
// Removes this program's frames numbered above `last_frame` and text screens above
// `last_text`, what an earlier, longer run left; how many it removed. Nothing else is touched.
uint32_t RemoveCapturesBeyond(const std::string& directory, uint32_t last_frame,
                              uint32_t last_text);

// A frames directory held by one run: a second run into it while the first goes on would mix
// two shows' frames. The hold goes with the run, however it ends.
class CaptureDirectoryLock {
 public:
  // Makes `directory` when missing and holds it; null, with `error` saying why and what to
  // do (kInUse when another run holds it), when it cannot.
  static std::unique_ptr<CaptureDirectoryLock> Take(const std::string& directory,
                                                    std::string& error);
  static constexpr const char* kInUse =
      "another run is writing frames there; wait for it to end, or choose another directory";
  CaptureDirectoryLock(const CaptureDirectoryLock&) = delete;
  CaptureDirectoryLock& operator=(const CaptureDirectoryLock&) = delete;
  ~CaptureDirectoryLock();

 private:
  explicit CaptureDirectoryLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};
// True while another run holds `directory`.
bool CaptureDirectoryInUse(const std::string& directory);

}  // namespace capture

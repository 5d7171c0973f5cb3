// The files a --frames directory holds: DIR/000001.png, ... for frames and
// DIR/text-000001.png, ... for text screens.
#pragma once

#include <cstdint>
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
// How many frames and text screens `directory` holds; 0 when it does not exist.
uint32_t CountCaptures(const std::string& directory);
// Removes the frames numbered above `last_frame` and the text screens above `last_text`, what
// an earlier, longer run left; how many it removed.
uint32_t RemoveCapturesBeyond(const std::string& directory, uint32_t last_frame,
                              uint32_t last_text);

}  // namespace capture

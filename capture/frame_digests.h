// One line per completed frame, "N HEX": HEX is the SHA-256 of the frame's 64000 pixel bytes
// followed by the 768 bytes of the palette (6-bit DAC values) at that moment. Two runs, or two
// front ends, that draw the same show print the same lines.
#pragma once

#include <string>

namespace capture {

// The digest line of frame `number` as the screen stands now, without the newline.
std::string FrameDigestLine(uint32_t number);
// From now on each completed frame's line goes to `path`. False, with `error` set to one line,
// when the file cannot be made.
bool StartFrameDigests(const std::string& path, std::string& error);

}  // namespace capture

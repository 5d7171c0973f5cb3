// Every completed frame written as an indexed PNG, whatever front end runs.
#pragma once

#include <string>

namespace platform {

// Creates `directory` when missing. False, with `error` set to one line, when it cannot be
// written to.
bool StartFrameCapture(const std::string& directory, std::string& error);
void StopFrameCapture();
// DIR/000001.png, DIR/000002.png, ... of the video memory and the DAC as they stand.
void CaptureFrame();
// The directory frames go to; empty when capture is off.
const std::string& FrameCaptureDirectory();

}  // namespace platform

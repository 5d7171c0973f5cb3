// Every completed frame written as an indexed PNG, whatever front end runs.
#pragma once

#include <string>

namespace capture {

// Creates `directory` when missing. False, with `error` set to one line, when it cannot be
// written to. From then on each completed frame goes to DIR/000001.png, DIR/000002.png, ...:
// the video memory and the DAC as they stand. With `overwrite`, the frames and text screens of
// an earlier run numbered beyond this run's last are removed when the run ends.
bool StartFrameCapture(const std::string& directory, bool overwrite, std::string& error);
void StopFrameCapture();

}  // namespace capture

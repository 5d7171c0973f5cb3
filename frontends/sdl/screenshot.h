// F12: what the screen shows, saved as a PNG in the current directory.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "pc/screen_view.h"

namespace frontends {

// vgashow-YYYY-MM-DD-HHMMSS.png, then -2, -3 ... for more than one in the same second.
std::string ScreenshotFileName(const std::tm& local_time, int same_second_count);
// The name of the screenshot as shown, beside the raw one named `raw_name`.
std::string ShownScreenshotFileName(const std::string& raw_name);
// Saves the screen as the frame capture writes it (indexed with the VGA pixel shape in mode
// 13h, RGB in text mode), and beside it as the window shows it (1600 wide, 4:3 or with square
// pixels), most viewers ignoring the pixel shape; tells the terminal where, or why not, in one
// line.
void SaveScreenshot(const pc::ScreenView& screen, const uint8_t* text_rgb, bool square_pixels);

}  // namespace frontends

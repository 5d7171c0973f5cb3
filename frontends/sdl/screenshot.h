// F12: what the screen shows, saved as a PNG in the current directory.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace frontends {

// vgashow-YYYY-MM-DD-HHMMSS.png, then -2, -3 ... for more than one in the same second.
std::string ScreenshotFileName(const std::tm& local_time, int same_second_count);
// Saves the screen as the frame capture writes it (indexed with the VGA pixel shape in mode
// 13h, RGB in text mode) and tells the terminal where, or why not, in one line.
void SaveScreenshot(const uint8_t* text_rgb);

}  // namespace frontends

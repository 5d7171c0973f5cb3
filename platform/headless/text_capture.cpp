/*
 * Saves the current text screen, either as a dump of characters followed by attributes or as a
 * rendered PNG.
 */
#include "platform/headless/text_capture.h"

#include <cstdio>
#include <vector>

#include "platform/png_writer.h"
#include "platform/text_renderer.h"
#include "platform/text_screen_state.h"

namespace platform {

namespace {

void WriteCharacterLines(const TextScreenState& screen, std::FILE* file) {
  for (const auto& row : screen.cells) {
    // Codes are written as raw bytes, so a cell may itself hold a newline code; find rows by
    // counting 80 columns.
    for (const TextCell& cell : row) std::fputc(cell.character, file);
    std::fputc('\n', file);
  }
}

void WriteAttributeLines(const TextScreenState& screen, std::FILE* file) {
  for (const auto& row : screen.cells) {
    for (int column = 0; column < kTextColumns; ++column) {
      // The first column has no leading space, so attributes 07h and 1Fh give "07 1F" with no
      // space at the line's end.
      std::fprintf(file, column ? " %02X" : "%02X", row[column].attribute);
    }
    std::fputc('\n', file);
  }
}

}  // namespace

bool WriteTextDump(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const TextScreenState& screen = CurrentTextScreen();
  WriteCharacterLines(screen, file);
  WriteAttributeLines(screen, file);
  // The error flag must be read while the stream is open. The result of fclose counts too, since
  // buffered bytes may reach the disk only then.
  const bool written = !std::ferror(file);
  return std::fclose(file) == 0 && written;
}

// A still picture shows blinking characters in their visible phase, with the cursor drawn.
bool WriteTextPng(const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight * 3);
  RenderTextScreen(CurrentTextScreen(), 0, rgb.data());
  return WriteRgbPng(path, rgb.data(), kTextPixelWidth, kTextPixelHeight, true);
}

}  // namespace platform

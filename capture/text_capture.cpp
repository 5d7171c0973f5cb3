/*
 * Turns a text screen into a character-and-attribute dump or a picture file. TextDump listens for
 * key waits and sends the first one's screen through WriteTextDump; a failure there asks for the
 * run to end early with the reason.
 */
#include "capture/text_capture.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "image/output_file.h"
#include "image/png_writer.h"
#include "pc/services/process.h"
#include "pc/text_renderer.h"

namespace capture {

namespace {

void AddCharacterLines(const pc::TextScreenState& screen, std::string& text) {
  for (const auto& row : screen.cells) {
    // Each character code goes out as one raw byte, untranslated, so a code of 10 reads as a line
    // break too.
    for (const pc::TextCell& cell : row) text += static_cast<char>(cell.character);
    text += '\n';
  }
}

void AddAttributeLines(const pc::TextScreenState& screen, std::string& text) {
  for (const auto& row : screen.cells) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      // Room for a space, two digits and the terminator: attribute 0x1F gives "1F" in column 0 and
      // " 1F" after it.
      char hex[4];
      std::snprintf(hex, sizeof hex, column ? " %02X" : "%02X", row[column].attribute);
      text += hex;
    }
    text += '\n';
  }
}

}  // namespace

bool WriteTextDump(const std::string& path, const pc::TextScreenState& screen, std::string& error) {
  std::string text;
  AddCharacterLines(screen, text);
  AddAttributeLines(screen, text);
  image::OutputFile file;
  // The first step to fail skips the rest, and a failed Close counts as a failed dump.
  if (file.Create(path) && file.Write(text.data(), text.size()) && file.Close()) return true;
  error = file.Failure();
  file.Discard();
  return false;
}

// A still picture shows blinking characters in their visible phase, with the cursor drawn.
bool WriteTextPng(const std::string& path, const pc::TextScreenState& screen) {
  // Three bytes a pixel: 720 x 400 x 3 = 864,000.
  std::vector<uint8_t> rgb(static_cast<size_t>(pc::kTextPixelWidth) * pc::kTextPixelHeight * 3);
  pc::RenderTextScreen(screen, 0, rgb.data());
  return image::WriteRgbPng(path, rgb.data(), pc::kTextPixelWidth, pc::kTextPixelHeight, true);
}

TextDump::TextDump(pc::MachineHooks& hooks, const std::string& path)
    : path_(path),
      key_wait_listener_(hooks.key_wait,
                         [this](pc::Cycles, const pc::ScreenView& screen) { Write(screen); }) {}

void TextDump::Write(const pc::ScreenView& screen) {
  if (dumped_) return;
  // Set before the write, so a failed dump is not tried again at the next key wait.
  dumped_ = true;
  std::string error;
  if (!WriteTextDump(path_, screen.text, error)) {
    pc::RequestEarlyEnd(pc::kExitFailure,
                        "vgashow: cannot write the text dump " + path_ + ": " + error);
  }
}

}  // namespace capture

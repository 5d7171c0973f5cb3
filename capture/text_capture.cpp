#include "capture/text_capture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "capture/capture_directory.h"
#include "capture/output_file.h"
#include "capture/png_writer.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/process.h"
#include "pc/text_renderer.h"
#include "pc/text_screen_state.h"

namespace capture {

namespace {

std::vector<pc::ListenerId> listeners;
uint32_t text_screens_captured = 0;

void AddCharacterLines(const pc::TextScreenState& screen, std::string& text) {
  for (const auto& row : screen.cells) {
    for (const pc::TextCell& cell : row) text += static_cast<char>(cell.character);
    text += '\n';
  }
}

void AddAttributeLines(const pc::TextScreenState& screen, std::string& text) {
  for (const auto& row : screen.cells) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      char hex[4];
      std::snprintf(hex, sizeof hex, column ? " %02X" : "%02X", row[column].attribute);
      text += hex;
    }
    text += '\n';
  }
}

}  // namespace

bool WriteTextDump(const std::string& path, std::string& error) {
  std::string text;
  const pc::TextScreenState& screen = pc::CurrentTextScreen();
  AddCharacterLines(screen, text);
  AddAttributeLines(screen, text);
  OutputFile file;
  if (file.Create(path) && file.Write(text.data(), text.size()) && file.Close()) return true;
  error = file.Failure();
  file.Discard();
  return false;
}

// A still picture shows blinking characters in their visible phase, with the cursor drawn.
bool WriteTextPng(const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(pc::kTextPixelWidth) * pc::kTextPixelHeight * 3);
  pc::RenderTextScreen(pc::CurrentTextScreen(), 0, rgb.data());
  return WriteRgbPng(path, rgb.data(), pc::kTextPixelWidth, pc::kTextPixelHeight, true);
}

void DumpTextScreenAtFirstKeyWait(const std::string& path) {
  pc::MachineLock lock;
  listeners.push_back(pc::Hooks().key_wait.Listen([path, dumped = false]() mutable {
    if (dumped) return;
    dumped = true;
    std::string error;
    if (!WriteTextDump(path, error)) {
      pc::EndProgramEarly(pc::kExitFailure,
                          "vgashow: cannot write the text dump " + path + ": " + error);
    }
  }));
}

void CaptureTextScreensAtKeyWaits(const std::string& directory) {
  pc::MachineLock lock;
  text_screens_captured = 0;
  listeners.push_back(pc::Hooks().key_wait.Listen([directory] {
    const std::string path = directory + "/" + TextScreenFileName(text_screens_captured + 1);
    if (!WriteTextPng(path)) {
      pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the text screen " + path + ": " +
                                                std::strerror(errno));
    }
    ++text_screens_captured;
  }));
}

uint32_t TextScreensCaptured() {
  return text_screens_captured;
}

void StopTextCaptures() {
  pc::MachineLock lock;
  for (const pc::ListenerId id : listeners) pc::Hooks().key_wait.Forget(id);
  listeners.clear();
}

}  // namespace capture

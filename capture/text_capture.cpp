#include "capture/text_capture.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "capture/png_writer.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/process.h"
#include "pc/text_renderer.h"
#include "pc/text_screen_state.h"

namespace capture {

namespace {

std::vector<pc::ListenerId> listeners;

void WriteCharacterLines(const pc::TextScreenState& screen, std::FILE* file) {
  for (const auto& row : screen.cells) {
    for (const pc::TextCell& cell : row) std::fputc(cell.character, file);
    std::fputc('\n', file);
  }
}

void WriteAttributeLines(const pc::TextScreenState& screen, std::FILE* file) {
  for (const auto& row : screen.cells) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      std::fprintf(file, column ? " %02X" : "%02X", row[column].attribute);
    }
    std::fputc('\n', file);
  }
}

}  // namespace

bool WriteTextDump(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const pc::TextScreenState& screen = pc::CurrentTextScreen();
  WriteCharacterLines(screen, file);
  WriteAttributeLines(screen, file);
  const bool written = !std::ferror(file);
  return std::fclose(file) == 0 && written;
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
    if (!WriteTextDump(path)) {
      pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the text dump " + path +
                                                "; check the space on its disk");
    }
  }));
}

void CaptureTextScreensAtKeyWaits(const std::string& directory) {
  pc::MachineLock lock;
  listeners.push_back(pc::Hooks().key_wait.Listen([directory, key_waits = uint32_t{0}]() mutable {
    char name[24];
    std::snprintf(name, sizeof name, "/text-%06u.png", ++key_waits);
    if (!WriteTextPng(directory + name)) {
      pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the text screen " + directory +
                                                name + "; check the space on its disk");
    }
  }));
}

void StopTextCaptures() {
  pc::MachineLock lock;
  for (const pc::ListenerId id : listeners) pc::Hooks().key_wait.Forget(id);
  listeners.clear();
}

}  // namespace capture

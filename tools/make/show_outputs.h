// What a made show's outputs hold: a program that carries the stream, previews of its
// pictures. image/output_set.h writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/show_maker.h"

namespace tools {

// A file an output folder holds, by its name there.
struct NamedFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// A copy of `program` with `stream` in place of its own in its stream section; for a program
// made before it had one, its ELF image with the stream appended.
bool ProgramWithStream(const std::string& program, const std::vector<uint8_t>& stream,
                       std::vector<uint8_t>& bytes, std::string& error);

// The names PreviewFiles gives, known before the show is made.
std::vector<std::string> PreviewFileNames();
// <name>.png for each picture (320 x 200, indexed, the palette it is displayed with, the 5:6
// pixel shape in its pHYs chunk, as vgashow --frames writes frames), contact_sheet.png of all
// four as they are seen (each 640 x 480), and title_on_plate.png, the title as small as the
// spinning plate shows it.
std::vector<NamedFile> PreviewFiles(
    const std::array<std::vector<uint8_t>, kShowPictures>& displayed);

}  // namespace tools

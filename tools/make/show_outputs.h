// Where a made show goes: a media stream, a program that carries the stream, previews of its
// pictures. Everything is looked at before anything is written, and each file is written
// whole or not at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/show_maker.h"

namespace tools {

// One line saying why `path` cannot take a new file, or empty: it exists and `overwrite` is
// off, it is a directory, or its directory does not exist.
std::string CheckOutputFile(const std::string& path, bool overwrite);
// The same for a directory of outputs: one that holds anything needs `overwrite`.
std::string CheckOutputDirectory(const std::string& path, bool overwrite);

bool WriteStream(const std::string& path, const std::vector<uint8_t>& stream, std::string& error);

// A copy of `program` with `stream` in place of its own in its stream section, executable; for
// a program made before it had one, its ELF image with the stream appended.
bool WriteProgram(const std::string& path, const std::string& program,
                  const std::vector<uint8_t>& stream, std::string& error);

// DIRECTORY/<name>.png for each picture (320 x 200, indexed, the palette it is displayed with,
// the 5:6 pixel shape in its pHYs chunk, as vgashow --frames writes frames),
// DIRECTORY/contact_sheet.png of all four as they are seen (each 640 x 480), and
// DIRECTORY/title_on_plate.png, the title as small as the spinning plate shows it.
bool WritePreviews(const std::string& directory,
                   const std::array<std::vector<uint8_t>, kShowPictures>& displayed,
                   std::string& error);

}  // namespace tools

// The made show as a web page: a copy of the built page folder with the made stream in place
// of ours, and the page's one-file form with the stream inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The page folder to copy, looked for in turn: `given` (VGASHOW_PAGE_DIR, when set), the
// installed ../share/vgashow/web and the build tree's ../web from `program_directory`. Empty
// when none holds a built page (index.html and vgashow.js).
std::string FindPageFolder(const std::string& given, const std::string& program_directory);

// Copies `page` into `directory` with stream.bin the made `stream`, and vgashow.html, when the
// page has that one-file form, with the stream embedded in place of ours.
bool WritePage(const std::string& page, const std::string& directory,
               const std::vector<uint8_t>& stream, std::string& error);

// The stream's base64 put in place of the one in a one-file page's embedded "stream" field.
bool ReplaceEmbeddedStream(std::string& html, const std::vector<uint8_t>& stream);

}  // namespace tools

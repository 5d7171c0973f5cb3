// The made show as a web page: a copy of the built page folder with the made stream in place
// of ours, and the page's one-file form with the stream inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/show_outputs.h"

namespace tools {

// The page folder to copy, looked for in turn: `given` (VGASHOW_PAGE_DIR, when set), the
// installed ../share/vgashow/web and the build tree's ../web from `program_directory`. Empty
// when none holds a built page (index.html and vgashow.js).
std::string FindPageFolder(const std::string& given, const std::string& program_directory);

// The files of `page` that the made page copies (the path of each), and the names the made
// page's files take: theirs, the one-file page's as the show `name` names it, and stream.bin.
std::vector<std::string> PageCopiedFiles(const std::string& page);
std::vector<std::string> PageFileNames(const std::string& page, const std::string& name);

// The files of `page` with stream.bin the made `stream`, and vgashow.html, when the page has
// that one-file form, with the stream embedded in place of ours, as NAME.html. A show named
// other than ours wears its `name` in the page's title and About, and in the manifest.
bool PageFiles(const std::string& page, const std::vector<uint8_t>& stream, const std::string& name,
               std::vector<NamedFile>& files, std::string& error);

// The one-file page's name for a show of that `name`: vgashow.html for ours.
std::string OneFilePageName(const std::string& name);

// The page file `file_name`'s `text` naming the show `name` in place of ours, each where the
// page says it (index.html and the one-file page: the title, og:title, About; page.js and the
// one-file page: the one-file page's name; the manifest: name and short_name). False when the
// file has no such place.
bool NamePageFile(const std::string& file_name, std::string& text, const std::string& name);

// The stream's base64 put in place of the one in a one-file page's embedded "stream" field.
bool ReplaceEmbeddedStream(std::string& html, const std::vector<uint8_t>& stream);

}  // namespace tools

// make_icon FONT SIZE ICON.png: the title picture as the program's SIZE x SIZE icon.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "image/png_writer.h"
#include "tools/icon/icon_image.h"
#include "tools/pictures/pictures.h"

namespace {

constexpr int kSmallestSize = 16, kLargestSize = 1024;

// from_chars stops at the first character that is no digit, so "64px" parses as 64; comparing
// `end` with the end of the text refuses it.
bool ParseSize(std::string_view text, int& size) {
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
  return failure == std::errc{} && end == text.data() + text.size() && size >= kSmallestSize &&
         size <= kLargestSize;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  // The count is tested first, so argv[2] is read only when it is there.
  if (argc != 4 || !ParseSize(argv[2], size)) {
    std::fprintf(stderr, "usage: make_icon FONT.psf[.gz] SIZE ICON.png (SIZE %d to %d)\n",
                 kSmallestSize, kLargestSize);
    return 2;
  }
  std::string error;
  tools::PsfFont font;
  tools::Canvas title;
  // The title is drawn with the font, so the font is loaded first; `error` comes from whichever
  // step failed.
  if (!tools::LoadPsf1(argv[1], font, error) ||
      !tools::DrawFittedPicture("title", font, title, error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  const auto rgba = tools::IconImage(title, size);
  if (!image::WriteRgbaPng(argv[3], rgba.data(), size, size)) {
    std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[3], std::strerror(errno));
    return 1;
  }
  // Exit codes: 0 written, 1 failed, 2 wrong usage.
  return 0;
}

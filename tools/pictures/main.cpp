// make_picture NAME FONT BLOCK [RAW]: draws a picture, fits it to its block's size, packs it.
// With RAW, also writes the unpacked Palette and Picture (64768 bytes).
#include <cstdio>

#include "tools/media_files/media_files.h"
#include "tools/packer/picture_packer.h"
#include "tools/pictures/pictures.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: make_picture NAME FONT.psf[.gz] BLOCK.bin [PICTURE.raw]\n");
    return 2;
  }
  std::string error;
  tools::PsfFont font;
  tools::Canvas picture;
  std::vector<uint8_t> block;
  if (!tools::LoadPsf1(argv[2], font, error) ||
      !tools::DrawFittedPicture(argv[1], font, picture, error) ||
      !tools::PackPicture(picture.Unpacked().data(), block, error) ||
      !tools::WriteFileAtomically(argv[3], block, error) ||
      (argc == 5 && !tools::WriteFileAtomically(argv[4], picture.Unpacked(), error))) {
    std::fprintf(stderr, "make_picture: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}

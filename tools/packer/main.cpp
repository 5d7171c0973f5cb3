// pack_picture PICTURE BLOCK: packs a raw Palette and Picture (64768 bytes) into a picture block.
#include <cstdio>

#include "tools/media_files/media_files.h"
#include "tools/packer/picture_packer.h"

// Exits with 2 for wrong usage and 1 for a failure in reading, packing or writing.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pack_picture PICTURE.raw BLOCK.bin\n");
    return 2;
  }
  std::string error;
  std::vector<uint8_t> picture, block;
  if (!tools::ReadWholeFile(argv[1], picture, error)) {
    std::fprintf(stderr, "pack_picture: %s\n", error.c_str());
    return 1;
  }
  // PackPicture gets a bare pointer and reads exactly this many bytes, so a shorter file must stop
  // here.
  if (picture.size() != tools::kUnpackedPictureBytes) {
    std::fprintf(stderr, "pack_picture: %s: %zu bytes, a palette and picture are %zu\n", argv[1],
                 picture.size(), tools::kUnpackedPictureBytes);
    return 1;
  }
  // The order matters: when packing fails, the write is skipped and an existing block file is left
  // alone.
  if (!tools::PackPicture(picture.data(), block, error) ||
      !tools::WriteFileAtomically(argv[2], block, error)) {
    std::fprintf(stderr, "pack_picture: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}

// preview STREAM DIRECTORY: decodes each picture of the data stream as the show does and
// writes it as DIRECTORY/<name>.png, with all four on DIRECTORY/contact_sheet.png.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gfx/frame_buffers.h"
#include "image/png_writer.h"
#include "pc/screen_view.h"
#include "tools/media_files/media_files.h"
#include "tools/packer/decoded_block.h"
#include "tools/preview/contact_sheet.h"
#include "tools/stream_layout/block_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: preview STREAM DIRECTORY\n");
    return 2;
  }
  std::vector<uint8_t> stream;
  std::string error;
  if (!tools::ReadWholeFile(argv[1], stream, error)) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  // The blocks are found by adding up the sizes in the table, so a stream of another length would
  // be cut in the wrong places or read past its end.
  if (stream.size() != tools::kStreamBytes) {
    std::fprintf(stderr, "preview: %s is %zu bytes, not a data stream of %zu\n", argv[1],
                 stream.size(), tools::kStreamBytes);
    return 1;
  }
  const std::filesystem::path directory = argv[2];
  // Taking an error code keeps this call from throwing over a directory it cannot make; the first
  // PNG that cannot be written then ends the run with a message.
  std::error_code made;
  std::filesystem::create_directories(directory, made);
  std::vector<std::vector<uint8_t>> sheet;
  // Block 0 is no picture: the walk starts after it, and `offset` must grow by each block's stored
  // size, not its decoded one.
  size_t offset = tools::kStreamBlocks[0].bytes;
  for (size_t i = 1; i < tools::kStreamBlocks.size(); ++i) {
    const tools::StreamBlock& block = tools::kStreamBlocks[i];
    sheet.push_back(tools::DecodedBlock(stream.data() + offset, block.bytes));
    offset += block.bytes;
    // An empty result is how the decoder refuses a block. The test has to come before the palette
    // and pixels below are read.
    if (sheet.back().empty()) {
      std::fprintf(stderr, "preview: the %s block is larger than the show reads\n", block.name);
      return 1;
    }
    const std::string path = (directory / (std::string(block.name) + ".png")).string();
    const uint8_t* unpacked = sheet.back().data();
    if (!image::WriteIndexedPng(path, unpacked + gfx::kPaletteBytes, 320, 200,
                                pc::WidenDacPalette(unpacked).data(), true)) {
      std::fprintf(stderr, "preview: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  int width, height;
  // Passing the screen's own size draws each picture pixel once; the call also fills in `width`
  // and `height`, which the PNG writer needs.
  const auto rgb = tools::ContactSheet(sheet, pc::kScreenWidth, pc::kScreenHeight, width, height);
  const std::string path = (directory / "contact_sheet.png").string();
  if (!image::WriteRgbPng(path, rgb.data(), width, height)) {
    std::fprintf(stderr, "preview: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
  }
  std::printf("preview: wrote %zu pictures and the contact sheet to %s\n", sheet.size(), argv[2]);
  return 0;
}

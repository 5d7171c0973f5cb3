// libFuzzer target: the WAV and PNG writers on any sizes, palettes and samples, into a file in
// a scratch directory, each file read back as far as its header. The first byte picks the
// writer; for the WAV, two bytes of rate, then the sound in appends of the sizes the input's
// bytes say (7 bits, times 64 when the top bit is set); for a PNG, its width and height (1 to 320
// and 1 to 200) and whether indexed or RGB, then the bytes its palette and pixels are taken from,
// repeated.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/wav_writer.h"
#include "image/png_writer.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vgashow-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern + "/out";
  }();
  return path;
}

void Expect(bool holds) {
  if (!holds) std::abort();
}

uint32_t Field32(const std::string& bytes, size_t at) {
  Expect(at + 4 <= bytes.size());
  const auto byte = [&](size_t i) { return uint32_t{static_cast<uint8_t>(bytes[at + i])}; };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Every frame appended is in the file, and the header says how many.
void WriteWav(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint32_t rate_hz = 1 + (data[0] | data[1] << 8);
  capture::WavWriter wav;
  Expect(wav.Open(ScratchFile(), rate_hz));
  std::vector<int16_t> sound;
  uint64_t frames = 0;
  for (size_t at = 2; at < size; ++at) {
    const uint32_t append = (data[at] & 0x7Fu) << (data[at] >> 7) * 6;
    sound.resize(2 * size_t{append});
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<int16_t>(i * data[at]);
    Expect(wav.Append(sound.data(), append));
    frames += append;
  }
  Expect(wav.Close());
  const std::string file = ReadWhole(ScratchFile());
  if (frames == 0) {
    Expect(!std::filesystem::exists(ScratchFile()));
    return;
  }
  Expect(file.size() == 44 + 4 * frames);
  Expect(file.compare(0, 4, "RIFF") == 0 && file.compare(8, 4, "WAVE") == 0);
  Expect(Field32(file, 4) == file.size() - 8 && Field32(file, 40) == 4 * frames);
  Expect(Field32(file, 24) == rate_hz);
  std::filesystem::remove(ScratchFile());
}

void WritePng(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const int width = 1 + (data[0] | data[1] << 8) % 320;
  const int height = 1 + data[2] % 200;
  const bool indexed = data[3] & 1;
  const size_t pixel_bytes = size_t(width) * height * (indexed ? 1 : 3);
  std::vector<uint8_t> bytes(768 + pixel_bytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = size > 4 ? data[4 + i % (size - 4)] : 0;
  const bool written =
      indexed ? image::WriteIndexedPng(ScratchFile(), bytes.data() + 768, width, height,
                                       bytes.data(), data[3] & 2)
              : image::WriteRgbPng(ScratchFile(), bytes.data() + 768, width, height, data[3] & 2);
  Expect(written);
  const std::string file = ReadWhole(ScratchFile());
  Expect(file.size() > 33 && file.compare(1, 3, "PNG") == 0 && file.compare(12, 4, "IHDR") == 0);
  const auto big_endian = [&](size_t at) {
    return uint32_t{static_cast<uint8_t>(file[at])} << 24 |
           uint32_t{static_cast<uint8_t>(file[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(file[at + 2])} << 8 | static_cast<uint8_t>(file[at + 3]);
  };
  Expect(big_endian(16) == uint32_t(width) && big_endian(20) == uint32_t(height));
  std::filesystem::remove(ScratchFile());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1024) return 0;
  if (data[0] & 1) {
    WriteWav(data + 1, size - 1);
  } else {
    WritePng(data + 1, size - 1);
  }
  return 0;
}

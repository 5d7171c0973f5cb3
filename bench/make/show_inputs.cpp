// show_inputs DIRECTORY: writes what the benchmark makes a whole show from, all of its own
// making: four 4000 x 3000 JPEGs like photographs (gradients, waves and noise) and a MIDI file
// of four channels playing for two minutes.
#include <cstdio>
// jpeglib.h needs FILE from stdio first.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Makes the picture a row at a time, so that 36,000,000 bytes of pixels are not held at once. The
// seed sets both the noise and the phase of the waves, so the four pictures differ. False when the
// file cannot be opened or closed; an error inside libjpeg ends the program instead, as its
// standard handler does.
bool WritePhoto(const std::string& path, uint32_t seed) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler has to be in place before jpeg_create_compress, which already reports
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space set first, and resets the quality, so jpeg_set_quality comes after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  std::vector<uint8_t> row(kWidth * 3);
  const double phase = seed * 0.7;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double u = double(x) / kWidth, v = double(y) / kHeight;
      const double base[3] = {128 + 120 * std::sin(7 * u + phase), 255 * v,
                              128 + 120 * std::cos(5 * v + 9 * u * v + phase)};
      // The noise can leave the range of a byte: in the top row green is 0, and noise of -12 would
      // make it -12, which the clamp turns into 0.
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] = static_cast<uint8_t>(std::clamp(base[c] + noise(random), 0.0, 255.0));
    }
    JSAMPROW rows = row.data();
    jpeg_write_scanlines(&info, &rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

// Appends a MIDI variable-length number: seven bits a byte, the highest group first, the top bit
// set on all but the last. 200 gives the groups 0x48 and 1, written as 0x81 0x48. Zero still gives
// one byte, and five groups are enough for 32 bits.
void Quantity(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count--) out.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

void BigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Format 1: a tempo track, then four channels of eighth notes at 120 a minute for 120 s.
bool WriteMidi(const std::string& path) {
  // The header's 5 is the number of tracks and must match the calls of track below; the 96 is the
  // ticks in a quarter note.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 5, 0, 96};
  // Adds the end-of-track event itself, four bytes that the length counts too, so the events
  // passed in must not contain one.
  auto track = [&](const std::vector<uint8_t>& events) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    BigEndian(file, static_cast<uint32_t>(events.size() + 4), 4);
    file.insert(file.end(), events.begin(), events.end());
    file.insert(file.end(), {0x00, 0xFF, 0x2F, 0x00});
  };
  // 0x07A120 is 500000 microseconds a quarter note, which is 120 a minute.
  track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  const int programs[4] = {0, 33, 48, 80};
  for (int channel = 0; channel < 4; ++channel) {
    std::vector<uint8_t> events = {0x00, static_cast<uint8_t>(0xC0 | channel),
                                   static_cast<uint8_t>(programs[channel])};
    // 480 notes of 48 ticks are 23040 ticks, or 240 quarter notes: 120 seconds.
    for (int step = 0; step < 480; ++step) {
      // Each channel keeps to its own twelve keys: channel 3 at step 5 plays 36 + 36 + 30 % 12 =
      // 78.
      const int key = 36 + channel * 12 + (step * (channel + 3)) % 12;
      Quantity(events, 0);
      events.insert(events.end(),
                    {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 100});
      Quantity(events, 48);
      events.insert(events.end(), {static_cast<uint8_t>(key), 0});  // running status, off
    }
    track(events);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show_inputs DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  for (int i = 1; i <= 4; ++i)
    if (!WritePhoto((directory / ("photo" + std::to_string(i) + ".jpg")).string(),
                    static_cast<uint32_t>(i))) {
      std::fprintf(stderr, "show_inputs: cannot write the pictures in %s\n", argv[1]);
      return 1;
    }
  if (!WriteMidi((directory / "song.mid").string())) {
    std::fprintf(stderr, "show_inputs: cannot write the song in %s\n", argv[1]);
    return 1;
  }
  return 0;
}

#include "capture/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace capture {

namespace {

constexpr uint32_t kChannels = 2;
constexpr uint32_t kBytesPerFrame = kChannels * 2;
// A RIFF size field is 32 bits: a longer run keeps its first 6.2 hours at 48000 Hz.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool WavWriter::Open(const std::string& path, uint32_t rate_hz) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    std::fprintf(stderr,
                 "vgashow: cannot write the sound file %s (%s); check the path given to --wav\n",
                 path.c_str(), std::strerror(errno));
    return false;
  }
  path_ = path;
  rate_hz_ = rate_hz;
  frames_written_ = 0;
  WriteHeader(0);
  return true;
}

void WavWriter::WriteHeader(uint32_t data_bytes) {
  std::array<uint8_t, 44> header{};
  std::memcpy(&header[0], "RIFF", 4);
  PutLittleEndian(&header[4], 36 + data_bytes, 4);
  std::memcpy(&header[8], "WAVEfmt ", 8);
  PutLittleEndian(&header[16], 16, 4);
  PutLittleEndian(&header[20], 1, 2);  // PCM
  PutLittleEndian(&header[22], kChannels, 2);
  PutLittleEndian(&header[24], rate_hz_, 4);
  PutLittleEndian(&header[28], rate_hz_ * kBytesPerFrame, 4);
  PutLittleEndian(&header[32], kBytesPerFrame, 2);
  PutLittleEndian(&header[34], 16, 2);
  std::memcpy(&header[36], "data", 4);
  PutLittleEndian(&header[40], data_bytes, 4);
  std::fwrite(header.data(), 1, header.size(), file_);
}

void WavWriter::Append(const int16_t* interleaved_stereo, uint32_t frames) {
  if (!file_) return;
  if constexpr (std::endian::native == std::endian::little) {
    // The samples in memory are already the file's bytes.
    std::fwrite(interleaved_stereo, kBytesPerFrame, frames, file_);
    frames_written_ += frames;
  } else {
    AppendSwapped(interleaved_stereo, frames);
  }
}

void WavWriter::AppendSwapped(const int16_t* interleaved_stereo, uint32_t frames) {
  std::array<uint8_t, 4096> bytes;
  const uint32_t frames_per_block = bytes.size() / kBytesPerFrame;
  while (frames > 0) {
    const uint32_t block = frames < frames_per_block ? frames : frames_per_block;
    for (uint32_t i = 0; i < block * kChannels; ++i) {
      PutLittleEndian(&bytes[2 * i], static_cast<uint16_t>(interleaved_stereo[i]), 2);
    }
    std::fwrite(bytes.data(), kBytesPerFrame, block, file_);
    interleaved_stereo += block * kChannels;
    frames -= block;
    frames_written_ += block;
  }
}

void WavWriter::Close() {
  if (!file_) return;
  uint64_t data_bytes = frames_written_ * kBytesPerFrame;
  if (data_bytes > kMaxDataBytes) data_bytes = kMaxDataBytes;
  std::fseek(file_, 0, SEEK_SET);
  WriteHeader(static_cast<uint32_t>(data_bytes));
  if (std::fclose(file_) != 0) {
    std::fprintf(stderr, "vgashow: the sound file %s could not be finished (%s); check the disk\n",
                 path_.c_str(), std::strerror(errno));
  }
  file_ = nullptr;
}

}  // namespace capture

/*
 * Sound passes through a 64 KiB buffer: Append fills it, Flush writes it out, and UpdateHeader
 * then rewrites the header at offset 0 to match. The gap between the frames held and
 * frames_at_header_ decides when Append flushes early. Where the output cannot seek, the header
 * from Open stands.
 */
#include "capture/wav_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace capture {

namespace {

constexpr uint32_t kChannels = 2;
constexpr uint32_t kBytesPerFrame = kChannels * 2;
constexpr uint32_t kHeaderBytes = 44;
// A RIFF size field is 32 bits: a longer run keeps its first 6.2 hours at 48000 Hz, and a
// stream of unknown length claims all of it.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, kHeaderBytes> Header(uint32_t rate_hz, uint32_t data_bytes) {
  std::array<uint8_t, kHeaderBytes> header{};
  std::memcpy(&header[0], "RIFF", 4);
  // The 44 header bytes less the 8 of the tag and this field; with kMaxDataBytes the sum is
  // exactly 0xFFFFFFFF, so it does not wrap.
  PutLittleEndian(&header[4], 36 + data_bytes, 4);
  std::memcpy(&header[8], "WAVEfmt ", 8);
  PutLittleEndian(&header[16], 16, 4);
  PutLittleEndian(&header[20], 1, 2);  // PCM
  PutLittleEndian(&header[22], kChannels, 2);
  PutLittleEndian(&header[24], rate_hz, 4);
  PutLittleEndian(&header[28], rate_hz * kBytesPerFrame, 4);
  PutLittleEndian(&header[32], kBytesPerFrame, 2);
  PutLittleEndian(&header[34], 16, 2);
  std::memcpy(&header[36], "data", 4);
  PutLittleEndian(&header[40], data_bytes, 4);
  return header;
}

// WAV samples are little-endian, as the host's own are almost everywhere: a plain copy then.
void StoreSamples(const int16_t* samples, size_t count, uint8_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, samples, count * 2);
  } else {
    for (size_t i = 0; i < count; ++i)
      PutLittleEndian(out + 2 * i, static_cast<uint16_t>(samples[i]), 2);
  }
}

}  // namespace

bool WavWriter::Open(const std::string& path, uint32_t rate_hz) {
  Close();
  if (!file_.Create(path)) return false;
  rate_hz_ = rate_hz;
  frames_stored_ = 0;
  frames_at_header_ = 0;
  buffered_ = 0;
  lost_sound_ = false;
  const uint32_t claimed = file_.seekable() ? 0 : static_cast<uint32_t>(kMaxDataBytes);
  const auto header = Header(rate_hz, claimed);
  return file_.Write(header.data(), header.size());
}

bool WavWriter::Append(const int16_t* interleaved_stereo, uint32_t frames) {
  if (!file_.is_open()) return false;
  size_t samples_left = size_t{frames} * kChannels;
  while (samples_left > 0) {
    // The buffer's 65536 bytes are 16384 whole frames, so a full one never splits a frame.
    if (buffered_ == buffer_.size() && !Flush()) return false;
    const size_t taken = std::min(samples_left, (buffer_.size() - buffered_) / 2);
    StoreSamples(interleaved_stereo, taken, &buffer_[buffered_]);
    interleaved_stereo += taken;
    samples_left -= taken;
    buffered_ += taken * 2;
  }
  // At 48000 Hz, with 32768 frames stored and none in the header yet, this is due once 15232 more
  // are buffered.
  if (frames_stored_ + buffered_ / kBytesPerFrame - frames_at_header_ >= rate_hz_) {
    return Flush() && UpdateHeader();
  }
  return true;
}

bool WavWriter::Flush() {
  if (!file_.Write(buffer_.data(), buffered_)) {
    lost_sound_ = true;
    // A partial write leaves a part of a frame at most; the header counts whole frames.
    frames_stored_ = (file_.size() - kHeaderBytes) / kBytesPerFrame;
    // The unwritten rest is dropped; lost_sound_ carries the failure on to Close.
    buffered_ = 0;
    return false;
  }
  frames_stored_ += buffered_ / kBytesPerFrame;
  buffered_ = 0;
  return true;
}

bool WavWriter::UpdateHeader() {
  // Set before the seekable test: otherwise a pipe would flush on every Append after the first
  // second.
  frames_at_header_ = frames_stored_;
  if (!file_.seekable()) return true;
  const uint64_t data_bytes = std::min(frames_stored_ * kBytesPerFrame, kMaxDataBytes);
  const auto header = Header(rate_hz_, static_cast<uint32_t>(data_bytes));
  return file_.WriteAt(0, header.data(), header.size());
}

bool WavWriter::Close() {
  if (!file_.is_open()) return true;
  const bool stored = Flush() && UpdateHeader() && !lost_sound_;
  // A failed Flush skips the UpdateHeader above, so the header is still brought up to the frames
  // that got in.
  if (!stored) UpdateHeader();
  if (frames_stored_ == 0) {
    file_.Discard();
    return stored;
  }
  // The file is closed first, so that happens even when stored is false.
  return file_.Close() && stored;
}

double WavWriter::SecondsStored() const {
  return rate_hz_ ? static_cast<double>(frames_stored_) / rate_hz_ : 0;
}

}  // namespace capture

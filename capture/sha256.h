// SHA-256 (FIPS 180-4), small and dependency-free so that the native program and the browser
// build print the same digests from the same code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace capture {

class Sha256 {
 public:
  Sha256() { Reset(); }
  void Reset();
  void Add(const uint8_t* bytes, size_t count);
  // The digest of everything added since the last Reset; the hash is reset afterwards.
  std::array<uint8_t, 32> Finish();

 private:
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_{};
  std::array<uint8_t, 64> block_{};
  size_t block_used_ = 0;
  uint64_t total_bytes_ = 0;
};

// Lower-case hex, two digits a byte.
std::string HexDigest(const std::array<uint8_t, 32>& digest);

}  // namespace capture

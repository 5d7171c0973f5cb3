// SHA-256 (FIPS 180-4) of the frames and the sound. The native program hashes through libcrypto,
// which uses the CPU's SHA instructions where it has them; the page, which has no libcrypto,
// has code of its own (capture/sha256/portable.cpp), held to the same digests by the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace capture {

class Sha256 {
 public:
  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256();

  void Reset();
  void Add(const uint8_t* bytes, size_t count);
  // The digest of everything added since the last Reset; the hash is reset afterwards.
  std::array<uint8_t, 32> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Lower-case hex, two digits a byte.
std::string HexDigest(const std::array<uint8_t, 32>& digest);

}  // namespace capture

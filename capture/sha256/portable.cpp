/*
 * Computes SHA-256 in portable C++. Add counts the bytes and compresses each full 64-byte block,
 * straight from the caller's memory when nothing is waiting and through a buffer otherwise, so the
 * digest doesn't depend on how the input is split between calls. Finish pads through Add, writes
 * the hash words out big-endian and resets the state for the next message.
 */
#include "capture/sha256.h"

#include <algorithm>
#include <bit>

namespace capture {

namespace {

constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Shifts give the same word on a host of either byte order and need no alignment of the input.
uint32_t BigEndianWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

struct Sha256::State {
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> hash{};
  std::array<uint8_t, 64> block{};
  // Below 64 between calls, as Add compresses a block the moment it fills.
  size_t block_used = 0;
  uint64_t total_bytes = 0;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  Reset();
}

Sha256::~Sha256() = default;

void Sha256::Reset() {
  *state_ = State{};
  state_->hash = kInitialState;
}

void Sha256::Add(const uint8_t* bytes, size_t count) {
  State& s = *state_;
  s.total_bytes += count;
  while (count > 0) {
    // Only with an empty buffer, or these bytes would be hashed ahead of those waiting. With 40
    // waiting and 100 added, 24 fill the buffer, 64 are compressed in place and 12 wait.
    if (s.block_used == 0 && count >= s.block.size()) {
      s.Compress(bytes);
      bytes += s.block.size();
      count -= s.block.size();
      continue;
    }
    const size_t take = std::min(count, s.block.size() - s.block_used);
    std::copy(bytes, bytes + take, s.block.begin() + static_cast<std::ptrdiff_t>(s.block_used));
    s.block_used += take;
    bytes += take;
    count -= take;
    if (s.block_used == s.block.size()) {
      s.Compress(s.block.data());
      s.block_used = 0;
    }
  }
}

std::array<uint8_t, 32> Sha256::Finish() {
  // Taken before the padding, which Add counts too.
  const uint64_t total_bits = state_->total_bytes * 8;
  const uint8_t one_bit = 0x80;
  Add(&one_bit, 1);
  // Zeros up to byte 56 leave room for the length. A 3-byte message takes 52; a 60-byte one takes
  // 3 to fill its block and 56 in another.
  const uint8_t zero = 0;
  while (state_->block_used != 56) Add(&zero, 1);
  std::array<uint8_t, 8> length{};
  for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(total_bits >> (56 - 8 * i));
  // These eight bytes fill the block, so Add compresses it before the hash is read.
  Add(length.data(), length.size());
  std::array<uint8_t, 32> digest{};
  for (size_t i = 0; i < state_->hash.size(); ++i) {
    for (int b = 0; b < 4; ++b) {
      digest[4 * i + b] = static_cast<uint8_t>(state_->hash[i] >> (24 - 8 * b));
    }
  }
  Reset();
  return digest;
}

namespace {

// The schedule's next word, in place of the one 16 back.
inline uint32_t NextWord(uint32_t* w, int i) {
  // Indices wrap modulo 16: i + 1 is the word 15 back, i + 14 the one 2 back, i + 9 the one 7
  // back.
  const uint32_t w15 = w[(i + 1) & 15];
  const uint32_t w2 = w[(i + 14) & 15];
  const uint32_t s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
  const uint32_t s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
  return w[i & 15] += s0 + w[(i + 9) & 15] + s1;
}

// One round, the eight working words named where they now stand rather than moved along.
inline void Round(uint32_t a, uint32_t b, uint32_t c, uint32_t& d, uint32_t e, uint32_t f,
                  uint32_t g, uint32_t& h, uint32_t k_plus_w) {
  const uint32_t t1 =
      h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + (g ^ (e & (f ^ g))) + k_plus_w;
  const uint32_t t2 =
      (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) | (c & (a | b)));
  // Only d and h change; the caller shifts the names so that this h is the next round's a.
  d += t1;
  h = t1 + t2;
}

}  // namespace

void Sha256::State::Compress(const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = BigEndianWord(block + 4 * i);
  uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4], f = hash[5],
           g = hash[6], h = hash[7];
  for (int i = 0; i < 64; i += 8) {
    // Must be called once per round in rising order, since NextWord overwrites the word 16 back.
    const auto word = [&](int j) { return i + j < 16 ? w[i + j] : NextWord(w, i + j); };
    // After eight rounds the names are back in their first places, so the loop can repeat the same
    // calls.
    Round(a, b, c, d, e, f, g, h, kRoundConstants[i] + word(0));
    Round(h, a, b, c, d, e, f, g, kRoundConstants[i + 1] + word(1));
    Round(g, h, a, b, c, d, e, f, kRoundConstants[i + 2] + word(2));
    Round(f, g, h, a, b, c, d, e, kRoundConstants[i + 3] + word(3));
    Round(e, f, g, h, a, b, c, d, kRoundConstants[i + 4] + word(4));
    Round(d, e, f, g, h, a, b, c, kRoundConstants[i + 5] + word(5));
    Round(c, d, e, f, g, h, a, b, kRoundConstants[i + 6] + word(6));
    Round(b, c, d, e, f, g, h, a, kRoundConstants[i + 7] + word(7));
  }
  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
  hash[4] += e;
  hash[5] += f;
  hash[6] += g;
  hash[7] += h;
}

}  // namespace capture

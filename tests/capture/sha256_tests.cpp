/*
 * Checks incremental SHA-256 hashing: the digest must depend on the bytes alone, not on how they
 * are split between calls to Add, and Finish must leave the object ready for another message.
 * DigestOf does the splitting on a fresh hash object for each call, so its runs share no state,
 * while the second test reuses one object on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture/sha256.h"

// Built once for each implementation, the suite named after it.
#ifndef VGASHOW_SHA256_SUITE
#error "VGASHOW_SHA256_SUITE names the implementation under test"
#endif

namespace {

std::string DigestOf(const std::vector<uint8_t>& bytes, size_t piece) {
  capture::Sha256 hash;
  // The piece size must be above zero, or this loop would not advance. Empty data skips it, so
  // Finish then runs with no Add before it.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    // The last piece may be shorter: 56 bytes by 55 go in as 55 and then 1.
    hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  }
  return capture::HexDigest(hash.Finish());
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reference digests from FIPS 180-2 and a general-purpose implementation; the pieces the data
// is fed in cross every block and padding boundary.
TEST(VGASHOW_SHA256_SUITE, MatchesReferenceDigestsWhateverPiecesTheDataComesIn) {
  struct Case {
    std::vector<uint8_t> data;
    const char* digest;
  };
  std::vector<uint8_t> counting;
  // 253 * 256 = 64768 bytes, an exact number of 64-byte blocks, so the padding needs a block of
  // its own.
  for (int i = 0; i < 253; ++i) {
    for (int b = 0; b < 256; ++b) counting.push_back(static_cast<uint8_t>(b));
  }
  const Case cases[] = {
      {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Bytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::vector<uint8_t>(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {counting, "59afee1c21c9ab9456bd5a26620bd4384e12583a28239ce37b2ae9bdf8abc331"},
  };
  for (const Case& c : cases) {
    // 55 bytes is the longest message whose padding still fits in one 64-byte block. The largest
    // piece, 1048576, exceeds the longest case, so it feeds each non-empty case in a single call.
    for (size_t piece : {size_t{1}, size_t{55}, size_t{64}, size_t{65}, size_t{1} << 20}) {
      EXPECT_EQ(DigestOf(c.data, piece), c.digest) << c.data.size() << " bytes by " << piece;
    }
  }
}

TEST(VGASHOW_SHA256_SUITE, FinishStartsTheNextDigestAfresh) {
  capture::Sha256 hash;
  const std::string text = "abc";
  hash.Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // The digest is dropped here. If Finish kept any state, the second "abc" would not give the
  // digest of "abc" alone.
  hash.Finish();
  hash.Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(capture::HexDigest(hash.Finish()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace

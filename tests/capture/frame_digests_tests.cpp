#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture/frame_digests.h"
#include "capture/sha256.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

std::string DigestOf(const std::vector<uint8_t>& bytes, size_t piece) {
  capture::Sha256 hash;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  }
  return capture::HexDigest(hash.Finish());
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reference digests from FIPS 180-2 and a general-purpose implementation; the pieces the data
// is fed in cross every block and padding boundary.
TEST(Sha256, MatchesReferenceDigestsWhateverPiecesTheDataComesIn) {
  struct Case {
    std::vector<uint8_t> data;
    const char* digest;
  };
  std::vector<uint8_t> counting;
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
    for (size_t piece : {size_t{1}, size_t{55}, size_t{64}, size_t{65}, size_t{1} << 20}) {
      EXPECT_EQ(DigestOf(c.data, piece), c.digest) << c.data.size() << " bytes by " << piece;
    }
  }
}

TEST(FrameDigests, ALineNamesTheFrameAndHashesItsPixelsThenItsPalette) {
  pc::ResetMachine(pc::MachineOptions{});
  pc::SetVideoMode(pc::kGraphicsMode);
  // A black screen and palette: the digest of 64000 + 768 zero bytes.
  EXPECT_EQ(capture::FrameDigestLine(7, pc::CurrentScreen()),
            "7 b2adac206322fdc0567868996468f13210323b2c85d6d491403277a10e490b8a");
  pc::VideoMemory()[63999] = 1;
  const std::string pixel_changed = capture::FrameDigestLine(7, pc::CurrentScreen());
  pc::VideoMemory()[63999] = 0;
  const uint8_t white[3] = {63, 63, 63};
  pc::SetPaletteBlock(255, 1, white);
  const std::string palette_changed = capture::FrameDigestLine(7, pc::CurrentScreen());
  EXPECT_NE(pixel_changed, palette_changed);
  EXPECT_NE(pixel_changed.substr(2),
            "b2adac206322fdc0567868996468f13210323b2c85d6d491403277a10e490b8a");
}

}  // namespace

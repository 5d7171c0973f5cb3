// DecodePicture against a plain token-by-token model of the format, on random blocks of every
// mix of tokens, well formed or not: the whole DecodeBuffer must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"

namespace gfx {
namespace {

constexpr uint8_t kEarlier = 0xEE;

// Reads and writes through bounds-checked vectors, so that it cannot be wrong the same way.
std::vector<uint8_t> ModelDecode(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out(kDecodeBufferBytes, kEarlier);
  const uint8_t long_escape = packed.at(0);
  const uint8_t short_escape = packed.at(1);
  size_t i = 2, o = 0;
  auto run = [&](uint8_t value, size_t count) {
    for (size_t k = 0; k < count; ++k, ++o) {
      if (o == out.size()) return false;
      out.at(o) = value;
    }
    return true;
  };
  while (o < kDecodedBytes) {
    if (i >= packed.size()) break;
    if (packed[i] == long_escape) {
      if (i + 4 > packed.size() || !run(packed[i + 1], packed[i + 2] * 256u + packed[i + 3])) break;
      i += 4;
    } else if (packed[i] == short_escape) {
      if (i + 3 > packed.size() || !run(packed[i + 1], packed[i + 2])) break;
      i += 3;
    } else {
      out.at(o++) = packed[i++];
    }
  }
  return out;
}

struct BlockMix {
  const char* name;
  int escape_percent;  // how many input bytes are escapes
  int largest_other;   // the other bytes are drawn from 0 .. this value
  bool equal_escapes;
  bool random_after_block;  // what follows the block in the PackedBuffer
};

std::vector<uint8_t> RandomBlock(const BlockMix& mix, std::mt19937& random) {
  std::vector<uint8_t> packed(kPackedBufferBytes, 0);
  const uint8_t long_escape = static_cast<uint8_t>(random());
  const uint8_t short_escape =
      mix.equal_escapes ? long_escape : static_cast<uint8_t>(long_escape + 1 + random() % 255);
  const size_t length = 2 + random() % (kPackedBufferBytes - 2);
  packed[0] = long_escape;
  packed[1] = short_escape;
  for (size_t k = 2; k < packed.size(); ++k) {
    if (k >= length) {
      packed[k] = mix.random_after_block ? static_cast<uint8_t>(random()) : 0;
    } else if (static_cast<int>(random() % 100) < mix.escape_percent) {
      packed[k] = random() % 2 ? long_escape : short_escape;
    } else {
      packed[k] = static_cast<uint8_t>(random() % (mix.largest_other + 1));
    }
  }
  return packed;
}

struct Path {
  const char* name;
  DecodePath path;
};

void PrintTo(const BlockMix& mix, std::ostream* out) {
  *out << mix.name;
}
void PrintTo(const Path& path, std::ostream* out) {
  *out << path.name;
}

// Every path the program may take, each on every mix: a CPU takes only one of them, so a
// path left to the CPU's choice would pass untested wherever the CPU has a better one.
class DecodeLikeTheModel : public testing::TestWithParam<std::tuple<BlockMix, Path>> {
 protected:
  void SetUp() override {
    if (!UseDecodePath(std::get<1>(GetParam()).path))
      GTEST_SKIP() << "this CPU or build has no such path";
  }
  void TearDown() override { UseDecodePath(DecodePath::kBest); }
};

TEST_P(DecodeLikeTheModel, OnRandomBlocks) {
  std::mt19937 random(7);
  std::vector<uint8_t> decoded(kDecodeBufferBytes);
  for (int block = 0; block < 40; ++block) {
    std::vector<uint8_t> packed = RandomBlock(std::get<0>(GetParam()), random);
    std::fill(decoded.begin(), decoded.end(), kEarlier);
    PackedBuffer = packed.data();
    DecodeBuffer = decoded.data();
    DecodePicture();
    PackedBuffer = nullptr;
    DecodeBuffer = nullptr;
    ASSERT_EQ(decoded, ModelDecode(packed)) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MixesAndPaths, DecodeLikeTheModel,
    testing::Combine(testing::Values(BlockMix{"LongStretches", 1, 255, false, true},
                                     BlockMix{"RareEscapes", 2, 255, false, false},
                                     BlockMix{"DenseShortTokens", 30, 255, false, true},
                                     BlockMix{"MostlyEscapes", 80, 255, false, false},
                                     BlockMix{"SmallCountsAndValues", 25, 3, false, true},
                                     BlockMix{"EqualEscapes", 20, 255, true, false}),
                     testing::Values(Path{"WideStores", DecodePath::kWideStores},
                                     Path{"WholeStores", DecodePath::kWholeStores},
                                     Path{"ByteByByte", DecodePath::kByteByByte},
                                     Path{"Best", DecodePath::kBest})),
    [](const testing::TestParamInfo<std::tuple<BlockMix, Path>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace gfx

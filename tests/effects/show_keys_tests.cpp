// The key rules between the effects, with the real effects in the show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "pc/services/files.h"
#include "pc/services/key_names.h"
#include "pc/services/keyboard.h"
#include "runtime/data_stream.h"
#include "shell/show.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/packed_pictures.h"

namespace effects_testing {
namespace {

// Presents of a whole show: the black screen first, the plate and its zoom, the wave, the
// black screen before the ribbon, the ribbon and its zoom.
constexpr int kZoomStart = 1 + 1235;
constexpr int kPlateEnd = kZoomStart + 32;
constexpr int kWaveEnd = kPlateEnd + 865;
constexpr int kRibbonStart = kWaveEnd + 1;
constexpr int kWholeShow = kRibbonStart + 811 + 32;

// A key typed while the show runs: after present number `after_frame`, or before the show
// when negative.
struct TypedKey {
  int after_frame;
  const char* name;
};

struct KeyCase {
  const char* what;
  std::vector<TypedKey> keys;
  int frames;  // presents of the whole show
  uint8_t last_key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what;
}

constexpr int kDuringPlate = 100;
constexpr int kDuringWave = 1500;
constexpr int kDuringRibbon = 2500;

const std::vector<KeyCase> kKeyCases = {
    {"no key", {}, kWholeShow, runtime::kNeutralKey},
    {"Esc before the plate is lost", {{-1, "esc"}}, kWholeShow, runtime::kNeutralKey},
    {"Esc during the plate skips the wave and the ribbon",
     {{kDuringPlate, "esc"}},
     kPlateEnd + 1,
     runtime::kEscKey},
    {"Esc during the wave skips the ribbon",
     {{kDuringWave, "esc"}},
     kRibbonStart,
     runtime::kEscKey},
    {"Esc during the ribbon changes nothing",
     {{kDuringRibbon, "esc"}},
     kWholeShow,
     runtime::kNeutralKey},
    {"another key, then Esc during the plate: the second poll takes the Esc",
     {{kDuringPlate, "a"}, {kDuringPlate + 1, "esc"}},
     kPlateEnd + 1,
     runtime::kEscKey},
    {"Esc as the third key during the plate skips only the ribbon",
     {{kDuringPlate, "a"}, {kDuringPlate, "b"}, {kDuringPlate, "esc"}},
     kRibbonStart,
     runtime::kEscKey},
    {"an extended key takes two polls, so Esc after it skips only the ribbon",
     {{kDuringPlate, "f1"}, {kDuringPlate, "esc"}},
     kRibbonStart,
     runtime::kEscKey},
};

class ShowKeys : public EffectTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    stream_.emplace(std::vector{PackedBlock(DecodedPicture(1, 5, 8), 31417),
                                PackedBlock(DecodedPicture(101, 11, 8), 31256),
                                PackedBlock(DecodedPicture(1, 13, 80), 6644)},
                    "");
    pc::OpenFile(runtime::DataStream, stream_->Path());
    ASSERT_EQ(pc::TakeFileError(), 0);
    const std::vector<uint8_t> title = DecodedPicture(150, 3, 1);
    std::copy(title.begin(), title.end(), gfx::DecodeBuffer);
    gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  }

  void TearDown() override {
    pc::CloseFile(runtime::DataStream);
    stream_.reset();
    EffectTest::TearDown();
  }

  static void Type(const char* name) {
    const std::optional<pc::KeyWord> key = pc::KeyWordByName(name);
    ASSERT_TRUE(key.has_value()) << name;
    pc::QueueKey(*key);
  }

  std::optional<StreamFile> stream_;
};

TEST_P(ShowKeys, EscSkipsOnlyTheEffectsNotYetStarted) {
  const KeyCase& c = GetParam();
  for (const TypedKey& key : c.keys) {
    if (key.after_frame < 0) Type(key.name);
  }
  std::vector<bool> drawn;
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    drawn.push_back(AnyPixelDrawn(video));
    for (const TypedKey& key : c.keys) {
      if (key.after_frame == index) Type(key.name);
    }
  };
  shell::RunShow();
  ASSERT_EQ(front_end_.frames, c.frames);
  EXPECT_EQ(runtime::LastKey, c.last_key);
  // Skipped or not, the plate runs in full, and what follows a skip stays black.
  EXPECT_TRUE(drawn[kZoomStart]);
  EXPECT_FALSE(drawn[kPlateEnd - 1]);
  EXPECT_FALSE(drawn.back());
  const bool wave_ran = c.frames > kPlateEnd + 1;
  if (wave_ran) {
    EXPECT_TRUE(drawn[kWaveEnd - 1]);
  } else {
    for (int i = kPlateEnd - 1; i < c.frames; ++i) EXPECT_FALSE(drawn[i]) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowKeys, ::testing::ValuesIn(kKeyCases));

}  // namespace
}  // namespace effects_testing

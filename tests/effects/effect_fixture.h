// A machine with the shell's buffers in place and a front end that sees every frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/services/video.h"
#include "runtime/last_key.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace effects_testing {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

// The smallest box holding every pixel that is not colour 0.
struct PixelBox {
  int left;
  int top;
  int right;
  int bottom;
  bool operator==(const PixelBox&) const = default;
};

inline std::optional<PixelBox> DrawnBox(const uint8_t* frame) {
  std::optional<PixelBox> box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (frame[y * kWidth + x] == 0) continue;
      if (!box) box = PixelBox{x, y, x, y};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x);
      box->bottom = std::max(box->bottom, y);
    }
  }
  return box;
}

inline bool AnyPixelDrawn(const uint8_t* frame) {
  return std::any_of(frame, frame + kWidth * kHeight, [](uint8_t pixel) { return pixel != 0; });
}

inline void PrintTo(const PixelBox& b, std::ostream* os) {
  *os << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

// Colours first .. first + count - 1, never 0, changing every `run` pixels along a row and
// from row to row, so that a texel's position shows in its colour.
inline void FillPattern(uint8_t* picture, int first, int count, int run = 1) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture[y * kWidth + x] = static_cast<uint8_t>(first + (x / run + 3 * y) % count);
    }
  }
}

// Entry 0 black, as in every stored palette; `seed` makes palettes tell apart.
inline void FillPalette(uint8_t* palette, int seed) {
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * seed + i / 3) % 64);
  palette[0] = palette[1] = palette[2] = 0;
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::MachineOptions options;
    options.sound = false;
    options.random_seed = kSeed;
    support::PowerOn(options);
    // The effects never wait for a key: a wait is left unanswered.
    front_end_.wait_answer = std::nullopt;
    pc::SetFrontEnd(&front_end_);
    gfx::DecodeBuffer = decode_buffer_.data();
    gfx::WorkFrame = work_frame_.data();
    gfx::SavedFrame = saved_frame_.data();
    gfx::BuildAngleTables();
    pc::SetVideoMode(pc::kGraphicsMode);
    runtime::LastKey = runtime::kNeutralKey;
  }

  void TearDown() override {
    pc::SetFrontEnd(nullptr);
    gfx::DecodeBuffer = gfx::WorkFrame = gfx::SavedFrame = nullptr;
  }

  std::vector<uint8_t> PictureBytes() const {
    return {gfx::Picture(), gfx::Picture() + gfx::kPictureBytes};
  }
  std::vector<uint8_t> FrameBytes(const uint8_t* frame) const {
    return {frame, frame + gfx::kFrameBytes};
  }

  static constexpr uint32_t kSeed = 1;
  support::TestFrontEnd front_end_;

 private:
  std::array<uint8_t, gfx::kDecodeBufferBytes> decode_buffer_{};
  std::array<uint8_t, gfx::kFrameBytes> work_frame_{};
  std::array<uint8_t, gfx::kFrameBytes> saved_frame_{};
};

// An effect test whose Picture holds a known pattern, kept to compare with after the run.
class PatternedPictureTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    FillPattern(gfx::Picture(), 1, 200);
    picture_before_ = PictureBytes();
  }
  std::vector<uint8_t> picture_before_;
};

}  // namespace effects_testing

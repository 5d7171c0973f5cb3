/*
 * Runs shell::RunShow with keys typed after chosen frames and checks it from outside: when it
 * polled the keyboard, how many frames it showed, which were black, how far it read the stream,
 * and the palette and key it left. The suite's setup decodes two palettes on their own and records
 * one run without keys as the baseline. Each case then compares that baseline, or a RunShowWith
 * outcome of its own, with what the typed keys should change.
 */
#include "shell/show.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "pc/services/video.h"
#include "runtime/data_stream.h"
#include "runtime/last_key.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace {

using pc::KeyWord;

constexpr KeyWord kEsc{27, 0x01}, kA{'a', 0x1E}, kB{'b', 0x30}, kUp{0, 0x48};
// The stream holds its blocks back to back in the order summed here, so a sum of the leading sizes
// is also the offset of the next block.
constexpr uint32_t kSongAndTitle = runtime::kSongBlockBytes + runtime::kTitlePictureBytes;
constexpr uint32_t kWholeStream = kSongAndTitle + runtime::kFirstWavePictureBytes +
                                  runtime::kSecondWavePictureBytes + runtime::kRibbonPictureBytes;

using Palette = std::array<uint8_t, gfx::kPaletteBytes>;

// Where the run stood once the show was over.
struct ShowOutcome {
  // One entry for each poll, holding the number of frames completed by then; its size is the
  // number of polls.
  std::vector<int> polls_at_frame;
  int frames = 0;
  // Counted from 0, so frame n is at index n - 1.
  std::vector<bool> black;
  uint32_t stream_position = 0;
  uint8_t last_key = 0;
  Palette dac{};
};

class ShowTest : public MachineTest {
 protected:
  // The baseline is a full run of the show, so it is made once for the suite; the cases only read
  // it.
  static void SetUpTestSuite() {
    title_palette_ = DecodedPaletteAt(runtime::kSongBlockBytes, runtime::kTitlePictureBytes);
    // The ribbon's picture is the last block, so its offset is counted back from the end of the
    // stream.
    ribbon_palette_ =
        DecodedPaletteAt(kWholeStream - runtime::kRibbonPictureBytes, runtime::kRibbonPictureBytes);
    baseline_ = new ShowOutcome(RunShowWith({}));
  }
  static void TearDownTestSuite() { delete baseline_; }

  // The palette of the picture block at `offset` in the stream, decoded on its own.
  static Palette DecodedPaletteAt(uint32_t offset, uint16_t bytes) {
    support::PowerOn(pc::MachineOptions{});
    std::vector<uint8_t> decode(gfx::kDecodeBufferBytes), packed(gfx::kPackedBufferBytes);
    pc::File file;
    pc::OpenFile(file, VGASHOW_STREAM_FILE);
    pc::SeekFile(file, offset);
    pc::ReadFile(file, packed.data(), bytes);
    pc::CloseFile(file);
    // The codec works through these two pointers. Here they point into local vectors instead of
    // machine blocks, so they are set back to null before the vectors go.
    gfx::DecodeBuffer = decode.data();
    gfx::PackedBuffer = packed.data();
    gfx::DecodePicture();
    Palette palette;
    // The decoded picture begins with its palette.
    std::memcpy(palette.data(), decode.data(), palette.size());
    gfx::DecodeBuffer = gfx::PackedBuffer = nullptr;
    return palette;
  }

  // The run up to the show as the program makes it, then RunShow with `keys` typed.
  static ShowOutcome RunShowWith(const std::vector<std::pair<int, std::vector<KeyWord>>>& keys) {
    pc::MachineOptions options;
    options.data_path = VGASHOW_STREAM_FILE;
    support::PowerOn(options);
    support::TestFrontEnd recorder;
    for (const auto& [frame, typed] : keys) recorder.TypeAfterFrame(frame, typed);
    // Whether each completed frame was all colour 0.
    std::vector<bool> black;
    recorder.on_frame = [&black](int, const uint8_t* video) {
      black.push_back(std::all_of(video, video + pc::kVideoMemoryBytes,
                                  [](uint8_t pixel) { return pixel == 0; }));
    };
    // The recorder is a local, so it has to be taken out again before this function returns.
    pc::SetFrontEnd(&recorder);
    runtime::LastKey = runtime::kEscKey;  // what the credits page may leave; it must not count
    gfx::DecodeBuffer = pc::AllocateBlock(gfx::kDecodeBufferBytes);
    runtime::OpenDataStream(VGASHOW_STREAM_FILE);
    music::LoadSong();
    music::PlaySong();
    gfx::PackedBuffer = pc::AllocateBlock(gfx::kPackedBufferBytes);
    pc::ReadFile(runtime::DataStream, gfx::PackedBuffer, runtime::kTitlePictureBytes);
    gfx::DecodePicture();
    // Released before the two frames are allocated, keeping the program's own order of blocks: the
    // show asks for packed buffers of its own later.
    pc::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
    gfx::WorkFrame = pc::AllocateBlock(gfx::kFrameBytes);
    gfx::SavedFrame = pc::AllocateBlock(gfx::kFrameBytes);
    // Needs the title still in the decode buffer, so it comes after DecodePicture and before the
    // show reads other pictures.
    gfx::EnterGraphicsMode(gfx::DecodeBuffer);
    gfx::BuildAngleTables();

    shell::RunShow();

    // Taken while the stream is still open: seeking by 0 from the current place moves nothing and
    // returns the offset reached.
    ShowOutcome outcome{recorder.polls_at_frame, recorder.frames, black,
                        static_cast<uint32_t>(lseek(runtime::DataStream.descriptor, 0, SEEK_CUR)),
                        runtime::LastKey};
    // Copied out by value, because the next PowerOn deletes this machine.
    std::memcpy(outcome.dac.data(), pc::DacPalette(), outcome.dac.size());
    pc::CloseFile(runtime::DataStream);
    pc::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
    pc::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
    pc::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
    gfx::DecodeBuffer = gfx::WorkFrame = gfx::SavedFrame = gfx::PackedBuffer = nullptr;
    pc::SetFrontEnd(nullptr);
    return outcome;
  }

  // Frames shown from the poll `poll` (0-based) to the next one.
  static int FramesAfterPoll(const ShowOutcome& outcome, size_t poll) {
    // After the last poll the count runs to the end of the show. With polls at 1, 1100, 1100 and
    // 2000 and 2900 frames in all, the results are 1099, 0, 900 and 900. `poll` must exist, so the
    // cases assert the number of polls first.
    const int end = poll + 1 < outcome.polls_at_frame.size() ? outcome.polls_at_frame[poll + 1]
                                                             : outcome.frames;
    return end - outcome.polls_at_frame[poll];
  }
  static bool BlackFromFrame(const ShowOutcome& outcome, int first_frame) {
    // `first_frame` counts from 1 and is itself included.
    return std::all_of(outcome.black.begin() + first_frame - 1, outcome.black.end(),
                       [](bool black) { return black; });
  }

  static Palette title_palette_;
  static Palette ribbon_palette_;
  static ShowOutcome* baseline_;
};

Palette ShowTest::title_palette_;
Palette ShowTest::ribbon_palette_;
ShowOutcome* ShowTest::baseline_ = nullptr;

TEST_F(ShowTest, WithoutEscEveryEffectRunsBetweenFourPolls) {
  const ShowOutcome& show = *baseline_;
  ASSERT_EQ(show.polls_at_frame.size(), 4u);
  EXPECT_EQ(show.polls_at_frame[0], 1) << "the black frame comes before the first poll";
  EXPECT_GT(FramesAfterPoll(show, 0), 1000) << "the plate";
  EXPECT_EQ(FramesAfterPoll(show, 1), 0) << "only the palette between the next two polls";
  EXPECT_GT(FramesAfterPoll(show, 2), 800) << "the wave";
  EXPECT_GT(FramesAfterPoll(show, 3), 800) << "the black frame, then the ribbon";
  EXPECT_TRUE(show.black[0]);
  // A poll at frame count n is followed by frame n + 1, which is at index n, so the count serves
  // as the index without adjustment.
  EXPECT_TRUE(show.black[show.polls_at_frame[3]]) << "the frame before the ribbon is black";
  EXPECT_EQ(show.stream_position, kWholeStream);
  EXPECT_NE(title_palette_, ribbon_palette_) << "the palettes tell the pictures apart";
}

TEST_F(ShowTest, EscDuringThePlateSkipsTheWaveAndTheRibbon) {
  // The first poll comes at frame 1, before these keys are typed. The second poll reads Esc in the
  // first set; in the other it reads A and the third reads Esc. Both fall between the plate and
  // the wave.
  for (const auto& keys : std::vector<std::vector<KeyWord>>{{kEsc}, {kA, kEsc}}) {
    const ShowOutcome show = RunShowWith({{5, keys}});
    // One poll before the keys, then one for each key: 2 for Esc alone, 3 for A and Esc.
    const size_t polls = keys.size() + 1;
    ASSERT_EQ(show.polls_at_frame.size(), polls) << "no poll asks once Esc is read";
    // The baseline's second and third polls share one frame count, so this holds whichever of them
    // read Esc.
    EXPECT_EQ(show.polls_at_frame.back(), baseline_->polls_at_frame[1]) << "the plate ran in full";
    EXPECT_EQ(FramesAfterPoll(show, polls - 1), 1) << "only the clear before the ribbon";
    EXPECT_TRUE(BlackFromFrame(show, show.polls_at_frame.back()))
        << "black from the end of the plate's zoom";
    EXPECT_EQ(show.stream_position, kSongAndTitle + runtime::kRibbonPictureBytes)
        << "the wave read nothing; the next picture block was read in the ribbon's place";
    EXPECT_EQ(show.dac, title_palette_) << "bytes of the wave's picture are not decoded";
    EXPECT_EQ(show.last_key, runtime::kEscKey);
  }
}

TEST_F(ShowTest, EscAfterTheWaveStartedSkipsOnlyTheRibbon) {
  // Five frames past the third poll, which is the last one before the wave.
  const int during_wave = baseline_->polls_at_frame[2] + 5;
  struct Case {
    const char* what;
    int frame;
    std::vector<KeyWord> keys;
  };
  // In each case Esc is left for the fourth poll, the one between the wave and the ribbon. A and B
  // use up the second and third polls, and so does the extended key alone.
  const Case cases[] = {
      {"typed during the wave", during_wave, {kEsc}},
      {"the third key typed during the plate", 5, {kA, kB, kEsc}},
      {"after an extended key, which takes two polls", 5, {kUp, kEsc}},
  };
  for (const auto& c : cases) {
    const ShowOutcome show = RunShowWith({{c.frame, c.keys}});
    ASSERT_EQ(show.polls_at_frame.size(), 4u) << c.what;
    EXPECT_EQ(FramesAfterPoll(show, 2), FramesAfterPoll(*baseline_, 2))
        << c.what << ": the wave ran";
    EXPECT_EQ(FramesAfterPoll(show, 3), 1) << c.what << ": the ribbon did not";
    EXPECT_EQ(show.stream_position, kWholeStream) << c.what;
    EXPECT_EQ(show.dac, ribbon_palette_) << c.what << ": the ribbon picture was decoded";
    EXPECT_TRUE(show.black.back()) << c.what;
    EXPECT_EQ(show.last_key, runtime::kEscKey) << c.what;
  }
}

TEST_F(ShowTest, EscBeforeThePlateOrDuringTheRibbonChangesNothing) {
  // The first frame after the last poll is the black one, so ten frames on is well inside the
  // ribbon.
  const int during_ribbon = baseline_->polls_at_frame[3] + 10;
  // Frame 1 puts Esc in the queue before the first poll, the other frame after the last. Neither
  // may shorten the show, so polls and frames must equal the baseline exactly.
  for (const int frame : {1, during_ribbon}) {
    const ShowOutcome show = RunShowWith({{frame, {kEsc}}});
    EXPECT_EQ(show.polls_at_frame, baseline_->polls_at_frame) << "Esc after frame " << frame;
    EXPECT_EQ(show.frames, baseline_->frames) << "Esc after frame " << frame;
    EXPECT_EQ(show.stream_position, kWholeStream);
  }
}

}  // namespace

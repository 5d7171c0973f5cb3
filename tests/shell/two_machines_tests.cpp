// Two machines in one process, each with its own seed: the show run on each, installing each
// in turn, draws what a machine of that seed draws alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/frame_digests.h"
#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/services/files.h"
#include "pc/services/heap.h"
#include "runtime/data_stream.h"
#include "runtime/last_key.h"
#include "shell/show.h"
#include "tests/support/test_front_end.h"

namespace {

// Only the seed differs between machines made here, so a difference in their frames comes from the
// seed.
pc::MachineOptions SeededMachine(uint32_t seed) {
  pc::MachineOptions options;
  options.data_path = VGASHOW_STREAM_FILE;
  options.random_seed = seed;
  return options;
}

// The run up to the show as the program makes it, then the show: the digest line of every
// frame `machine` completes.
std::vector<std::string> ShowDigests(pc::Machine& machine) {
  // Must come first: the allocations, file calls and drawing below go to whichever machine is
  // installed.
  pc::InstallMachine(&machine);
  std::vector<std::string> digests;
  // Declared after `digests`, which its callback refers to, so it is destroyed and stops listening
  // before the vector goes.
  const pc::ScopedListener listener(
      machine.hooks().frame_completed, [&digests](pc::Cycles, const pc::ScreenView& screen) {
        // The size is read before the line is added, so the first frame is numbered 1.
        digests.push_back(
            capture::FrameDigestLine(static_cast<uint32_t>(digests.size()) + 1, screen));
      });
  support::TestFrontEnd front_end;
  pc::SetFrontEnd(&front_end);
  // Each run starts from the same key, whatever the run before it left.
  runtime::LastKey = runtime::kNeutralKey;
  gfx::DecodeBuffer = pc::AllocateBlock(gfx::kDecodeBufferBytes);
  runtime::OpenDataStream(VGASHOW_STREAM_FILE);
  music::LoadSong();
  music::PlaySong();
  gfx::PackedBuffer = pc::AllocateBlock(gfx::kPackedBufferBytes);
  pc::ReadFile(runtime::DataStream, gfx::PackedBuffer, runtime::kTitlePictureBytes);
  gfx::DecodePicture();
  pc::ReleaseBlock(gfx::PackedBuffer, gfx::kPackedBufferBytes);
  gfx::WorkFrame = pc::AllocateBlock(gfx::kFrameBytes);
  gfx::SavedFrame = pc::AllocateBlock(gfx::kFrameBytes);
  gfx::EnterGraphicsMode(gfx::DecodeBuffer);
  gfx::BuildAngleTables();

  shell::RunShow();

  // Closing the stream, releasing the blocks and clearing the pointers leaves nothing of this
  // machine for the next run, which sets the same variables again.
  pc::CloseFile(runtime::DataStream);
  pc::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
  pc::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
  pc::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
  gfx::DecodeBuffer = gfx::WorkFrame = gfx::SavedFrame = gfx::PackedBuffer = nullptr;
  pc::SetFrontEnd(nullptr);
  return digests;
}

TEST(TwoMachines, EachRunsTheShowOfItsOwnSeedAsAMachineAloneDoes) {
  pc::Machine first(SeededMachine(1));
  pc::Machine second(SeededMachine(2));
  // Both machines exist before either runs, so the first show is drawn with the second machine
  // already built.
  const std::vector<std::string> first_digests = ShowDigests(first);
  const std::vector<std::string> second_digests = ShowDigests(second);
  // Checks that the frames were really recorded; two empty lists would pass the equality checks
  // below.
  ASSERT_EQ(first_digests.size(), shell::kShowFrames);
  EXPECT_NE(first_digests, second_digests) << "the seed picks the plate's turns";

  // The solo runs go in the opposite order, second seed before first. Seed 1 is drawn in the first
  // and the fourth run, so state carried over from one run to the next would show up as a
  // difference.
  pc::Machine alone_second(SeededMachine(2));
  EXPECT_EQ(ShowDigests(alone_second), second_digests);
  pc::Machine alone_first(SeededMachine(1));
  EXPECT_EQ(ShowDigests(alone_first), first_digests);
  EXPECT_EQ(first.options().random_seed, 1u) << "the first machine is still its own";
}

}  // namespace

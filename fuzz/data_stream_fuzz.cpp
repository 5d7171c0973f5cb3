// libFuzzer target: a whole headless run, unpaced and with its frames discarded, on any data
// stream given as the --data file. The program's exit would end the fuzzer, so the run stops
// short of it and the blocks the program keeps to the end are released here instead.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/frames.h"
#include "memory_file.h"
#include "platform/command_line.h"
#include "platform/front_end.h"
#include "platform/headless/headless_front_end.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace {

void ReleaseLongLivedBlocks() {
  platform::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
  platform::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
  platform::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile stream;
  stream.Fill(data, size);
  // The synthesiser's sound is not what is under test, and rendering it would slow each run.
  platform::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  options.data_path = stream.Path();
  platform::ResetMachine(options);
  platform::HeadlessOptions headless;
  headless.frames_per_second = 0;
  const std::unique_ptr<platform::FrontEnd> front_end = platform::CreateHeadlessFrontEnd(headless);
  platform::SetFrontEnd(front_end.get());

  shell::RunUntilExit();

  ReleaseLongLivedBlocks();
  platform::SetFrontEnd(nullptr);
  return 0;
}

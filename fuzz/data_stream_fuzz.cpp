// libFuzzer target: a whole headless run, unpaced and with its frames discarded, on any data
// stream given as the --data file. The program's exit would end the fuzzer, so the run stops
// short of it and the blocks the program keeps to the end are released here instead.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/command_line.h"
#include "frontends/headless/headless_front_end.h"
#include "gfx/frames.h"
#include "memory_file.h"
#include "pc/front_end.h"
#include "pc/heap.h"
#include "pc/machine.h"
#include "shell/program.h"

namespace {

void ReleaseLongLivedBlocks() {
  pc::ReleaseBlock(gfx::SavedFrame, gfx::kFrameBytes);
  pc::ReleaseBlock(gfx::WorkFrame, gfx::kFrameBytes);
  pc::ReleaseBlock(gfx::DecodeBuffer, gfx::kDecodeBufferBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile stream;
  stream.Fill(data, size);
  // The synthesiser's sound is not what is under test, and rendering it would slow each run.
  pc::MachineOptions options;
  options.sound = false;
  options.random_seed = 1;
  options.data_path = stream.Path();
  pc::ResetMachine(options);
  frontends::HeadlessOptions headless;
  headless.frames_per_second = 0;
  const std::unique_ptr<pc::FrontEnd> front_end = frontends::CreateHeadlessFrontEnd(headless);
  pc::SetFrontEnd(front_end.get());

  shell::RunUntilExit();

  ReleaseLongLivedBlocks();
  pc::SetFrontEnd(nullptr);
  return 0;
}

// The window front end where the world lacks what it needs: no display, a display that cannot
// be reached, no audio device. Each is said in one line of the program's own; only a missing
// sound lets the show go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using support::ChildEnd;
using support::ChildOptions;
using support::ChildProcess;
using support::Environment;
using support::ReadWholeFile;
using support::RunChild;
using support::ScratchDirectory;
using support::WriteWholeFile;

// The lines of stderr that are the program's own; SDL and the sound libraries may add theirs.
std::vector<std::string> OwnLines(const std::string& err) {
  std::vector<std::string> own;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = err.find('\n', start);
    const std::string line = err.substr(start, end - start);
    if (line.starts_with("vgashow: ")) own.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return own;
}

const Environment kNoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

struct NoWindow {
  const char* name;
  Environment environment;
  const char* message;
};

TEST(WindowFaultTest, WithoutADisplayTheProgramSaysSoAndEndsAtOnce) {
  const NoWindow cases[] = {
      {"Unset", kNoDisplay,
       "vgashow: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); use "
       "--headless"},
      {"Unreachable",
       {{"DISPLAY", ":4321"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "vgashow: cannot open a window (the display :4321 cannot be reached); use --headless to run "
       "without one"},
  };
  for (const NoWindow& no_window : cases) {
    SCOPED_TRACE(no_window.name);
    ChildProcess child;
    ASSERT_TRUE(child.Start({VGASHOW_PROGRAM}, ChildOptions::OnTerminal(no_window.environment)));
    const ChildEnd end = child.Wait(30);
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(OwnLines(end.err), std::vector<std::string>{no_window.message});
    EXPECT_TRUE(end.nothing_left);
  }
}

// SDL's offscreen driver stands in for a display, so that only the sound is missing. The
// graphics libraries SDL loads and unloads at run time keep blocks that the leak check can no
// longer attribute once they are gone; the headless soak checks the program's own.
TEST(WindowFaultTest, WithoutAnAudioDeviceTheShowRunsSilentAfterOneLine) {
  const ChildEnd end = RunChild({VGASHOW_PROGRAM, "--fps", "0", "--keys", "wait:space,2:esc"},
                                Environment{{"SDL_VIDEODRIVER", "offscreen"},
                                            {"SDL_AUDIODRIVER", "no-such-driver"},
                                            {"LSAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(end.code, 0);
  const std::vector<std::string> own = OwnLines(end.err);
  ASSERT_EQ(own.size(), 1u) << end.err;
  EXPECT_TRUE(own[0].starts_with("vgashow: no sound (")) << own[0];
  EXPECT_TRUE(own[0].ends_with("); the show runs silent")) << own[0];
}

}  // namespace
}  // namespace faults

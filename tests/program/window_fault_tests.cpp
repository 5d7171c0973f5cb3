// The window front end where the world lacks what it needs: no display, a display that cannot
// be reached, no audio device, a display that goes away. Each is said in one line of the
// program's own; only a missing sound lets the show go on.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/private_x_server.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace faults {
namespace {

using support::ChildEnd;
using support::ChildOptions;
using support::ChildProcess;
using support::Environment;
using support::PrivateXServer;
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

bool WindowShown(const std::string& display) {
  return std::system(("DISPLAY=" + display + " xdotool search --name '^vgashow' >/dev/null 2>&1")
                         .c_str()) == 0;
}

bool WaitFor(bool (*done)(const std::string&), const std::string& argument, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done(argument)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// True once the song has reached the WAV on disk. Its header counts the samples only once a
// second, so the bytes after it are read as they are.
bool SongRecorded(const std::string& wav) {
  const std::string bytes = ReadWholeFile(wav);
  return bytes.size() > 44 && bytes.find_first_not_of('\0', 44) != std::string::npos;
}

// The show's own X server dies under it while the song plays: the run ends at once, the line
// says why, and the recordings are finished as at any other end.
TEST(WindowFaultTest, ADisplayThatGoesAwayEndsTheRunWithOneLineAndTheRecordingsFinished) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
    GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/install-deps installs them)";
  }
  PrivateXServer server;
  ASSERT_TRUE(server.Start("1024x768x24"));
  ScratchDirectory scratch;
  const std::string log = scratch.File("show.vgm");
  const std::string sound = scratch.File("show.wav");
  ChildProcess child;
  // The graphics libraries SDL loads and unloads keep blocks the leak check cannot attribute.
  ASSERT_TRUE(
      child.Start({VGASHOW_PROGRAM, "--keys", "wait:space", "--opl-log", log, "--wav", sound},
                  Environment{{"DISPLAY", server.display()},
                              {"WAYLAND_DISPLAY", ""},
                              {"SDL_VIDEODRIVER", ""},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"LSAN_OPTIONS", "detect_leaks=0"}}));
  ASSERT_TRUE(WaitFor(WindowShown, server.display(), 60)) << child.Wait(1).Output();
  // The window shows before the song starts; on a slow or busy machine (a sanitizer build,
  // two cores) the show may not reach the song for seconds after.
  ASSERT_TRUE(WaitFor(SongRecorded, sound, 60)) << child.Wait(1).Output();
  server.Stop();
  const ChildEnd end = child.Wait(15);
  EXPECT_EQ(end.code, 1) << end.Output();
  EXPECT_EQ(OwnLines(end.err),
            std::vector<std::string>{"vgashow: the display went away; the show was stopped (start "
                                     "it again on a display, or with --headless)"});
  EXPECT_TRUE(end.nothing_left);
  const std::string bytes = ReadWholeFile(log);
  ASSERT_GT(bytes.size(), 0x100u);
  EXPECT_EQ(bytes.substr(0, 4), "Vgm ");
  EXPECT_EQ(support::LittleEndian32At(bytes, 0x04) + 4, bytes.size())
      << "the header names the whole file";
  EXPECT_EQ(bytes.back(), '\x66') << "the log ends as a finished one does";
  const std::string wav = ReadWholeFile(sound);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(support::LittleEndian32At(wav, 40) + 44, wav.size())
      << "the sound's header names all it holds";
  EXPECT_FALSE(support::ParseWav(wav).Silent());
}

// The window's sound is recorded on the audio thread; a disk that fills under it ends the run
// from the main flow, with one line and the WAV whole.
TEST(WindowFaultTest, AFullDiskUnderTheSoundEndsTheRunWithOneLineAndAValidWav) {
  if (std::system("command -v Xvfb >/dev/null") != 0) {
    GTEST_SKIP() << "Xvfb is missing (scripts/install-deps installs it)";
  }
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  ScratchDirectory scratch;
  const std::string small = scratch.File("small");
  std::filesystem::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=200k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  PrivateXServer server;
  ASSERT_TRUE(server.Start("1024x768x24"));
  const std::string sound = small + "/show.wav";
  const ChildEnd end = RunChild({VGASHOW_PROGRAM, "--keys", "wait:space", "--wav", sound},
                                Environment{{"DISPLAY", server.display()},
                                            {"WAYLAND_DISPLAY", ""},
                                            {"SDL_VIDEODRIVER", ""},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"LSAN_OPTIONS", "detect_leaks=0"}},
                                60);
  const std::string wav = ReadWholeFile(sound);
  umount2(small.c_str(), MNT_DETACH);
  EXPECT_EQ(end.code, 1) << end.Output();
  const std::vector<std::string> own = OwnLines(end.err);
  ASSERT_EQ(own.size(), 1u) << end.err;
  EXPECT_NE(own[0].find("cannot write the sound file " + sound + ": No space left on device"),
            std::string::npos)
      << own[0];
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(support::LittleEndian32At(wav, 40) + 44, wav.size())
      << "the sound's header names all it holds";
}

}  // namespace
}  // namespace faults

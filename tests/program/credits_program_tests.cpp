/*
 * Runs the built program without a display and checks what it saves of the credits page, once as
 * text and once as a picture. Each test gives the program an output path in its own scratch
 * directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

using support::ReadWholeFile;

// Runs the program headless up to its first frame, where Esc ends the show; returns its exit code.
int RunHeadless(const std::vector<std::string>& arguments) {
  // With --fps 0 frames are not paced, so a run takes no longer than its work.
  std::vector<std::string> command{VGASHOW_PROGRAM, "--headless", "--no-sound", "--fps", "0",
                                   "--keys",        "1:esc"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return support::RunChild(command).code;
}

TEST(CreditsProgram, TextDumpIsThePageAsItWaitsForTheKey) {
  const support::ScratchDirectory directory;
  const std::string dump = directory.File("credits_page_dump.txt");
  // A failed run stops the test here, before any output is compared.
  ASSERT_EQ(RunHeadless({"--text-dump", dump}), 0);
  EXPECT_EQ(ReadWholeFile(dump), ReadWholeFile(CREDITS_PAGE_DUMP));
}

TEST(CreditsProgram, FramesFolderGetsAPictureOfTheTextScreen) {
  const support::ScratchDirectory frames;
  ASSERT_EQ(RunHeadless({"--frames", frames.path().string()}), 0);
  const support::PngPicture picture = support::ReadPng(frames.File("text-000001.png"));
  ASSERT_TRUE(picture.read);
  // 80 columns of 9 pixels and 25 rows of 16 make 720 by 400.
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
}

}  // namespace

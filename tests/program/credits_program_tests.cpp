#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program headless up to its first frame, where Esc ends the show; returns its exit code.
int RunHeadless(const std::string& arguments) {
  const std::string command = std::string(VGASHOW_PROGRAM) +
                              " --headless --no-sound --fps 0 --keys 1:esc " + arguments +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CreditsProgram, TextDumpIsThePageAsItWaitsForTheKey) {
  const std::string dump = ::testing::TempDir() + "credits_page_dump.txt";
  ASSERT_EQ(RunHeadless("--text-dump " + dump), 0);
  EXPECT_EQ(ReadFile(dump), ReadFile(CREDITS_PAGE_DUMP));
}

TEST(CreditsProgram, FramesFolderGetsAPictureOfTheTextScreen) {
  const std::filesystem::path frames = ::testing::TempDir() + "credits_frames";
  std::filesystem::remove_all(frames);
  std::filesystem::create_directories(frames);
  ASSERT_EQ(RunHeadless("--frames " + frames.string()), 0);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (frames / "text-000001.png").c_str()));
  EXPECT_EQ(image.width, 720u);
  EXPECT_EQ(image.height, 400u);
  png_image_free(&image);
}

}  // namespace

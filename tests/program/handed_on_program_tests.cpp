// The program as it is handed on: vgashow and the programs vgashow-make writes need no shared
// object but the C library's own, and strip, however it is run, keeps the show inside them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace {

using support::ChildEnd;
using support::ReadWholeFile;
using support::RunChild;
using support::WriteWholeFile;

class HandedOnProgramTest : public ::testing::Test {
 protected:
  // A show of its own: its credits page and a picture from a Debian package, so that every
  // block but the song differs from the built-in show's.
  std::string MadeProgram() {
    const std::string made = scratch_.File("made");
    if (std::filesystem::exists(made)) return made;
    WriteWholeFile(scratch_.File("credits.txt"), "{white on blue}handed on intact\n");
    const ChildEnd end = RunChild({VGASHOW_MAKE, "--credits", scratch_.File("credits.txt"),
                                   "--title", VGASHOW_TEST_PICTURE, "--program", made});
    EXPECT_EQ(end.code, 0) << end.Output();
    return made;
  }

  // Every frame's digest of the whole show, the first key wait answered.
  std::string Digests(const std::string& program) {
    const std::string digests = scratch_.File("digests.txt");
    const ChildEnd end = RunChild({program, "--headless", "--fps", "0", "--no-sound", "--keys",
                                   "wait:space", "--overwrite", "--frame-digests", digests});
    EXPECT_EQ(end.code, 0) << program << ": " << end.Output();
    EXPECT_EQ(end.err, "") << program;
    return ReadWholeFile(digests);
  }

  support::ScratchDirectory scratch_;
};

// The shared objects ldd names, by their names (the loader by its path).
std::set<std::string> SharedObjects(const std::string& program) {
  const ChildEnd end = RunChild({"ldd", program});
  EXPECT_EQ(end.code, 0) << end.Output();
  std::set<std::string> names;
  std::istringstream lines(end.out);
  for (std::string name; lines >> name; lines.ignore(1 << 16, '\n')) names.insert(name);
  return names;
}

TEST_F(HandedOnProgramTest, NeedsNoSharedObjectButTheCLibrarysOwn) {
#ifndef VGASHOW_LINKED_STATICALLY
  GTEST_SKIP() << "this build links Debian's shared libraries (a sanitizer or a packager's build)";
#endif
  // glibc's libraries, its loader and the kernel's vDSO.
  const std::set<std::string> glibc = {
      "linux-vdso.so.1", "libc.so.6",  "libm.so.6",    "libdl.so.2",
      "libpthread.so.0", "librt.so.1", "libmvec.so.1", "/lib64/ld-linux-x86-64.so.2"};
  for (const std::string& program : {std::string(VGASHOW_PROGRAM), MadeProgram()}) {
    for (const std::string& name : SharedObjects(program))
      EXPECT_TRUE(glibc.contains(name)) << program << " needs " << name;
  }
}

// strip as people run it, and as a Debian package's build runs it.
const std::vector<std::vector<std::string>> kStrips = {
    {},
    {"--strip-all"},
    {"--strip-debug"},
    {"--remove-section=.comment", "--remove-section=.note", "--strip-unneeded"},
};

TEST_F(HandedOnProgramTest, StripKeepsTheShowOfVgashowAndOfAMadeProgram) {
  for (const std::string& program : {std::string(VGASHOW_PROGRAM), MadeProgram()}) {
    const std::string as_built = Digests(program);
    ASSERT_GT(as_built.size(), 2000u * 64) << program;
    for (const auto& options : kStrips) {
      SCOPED_TRACE(program + " stripped with " + (options.empty() ? "no option" : options[0]));
      const std::string stripped = scratch_.File("stripped");
      std::vector<std::string> strip = {VGASHOW_STRIP};
      strip.insert(strip.end(), options.begin(), options.end());
      strip.insert(strip.end(), {"-o", stripped, program});
      ASSERT_EQ(RunChild(strip).code, 0);
      ASSERT_LT(std::filesystem::file_size(stripped), std::filesystem::file_size(program));
      EXPECT_TRUE(Digests(stripped) == as_built);
    }
  }
}

// A made program is made from a stripped vgashow as well as from the one built.
TEST_F(HandedOnProgramTest, AProgramMadeFromAStrippedVgashowPlaysAsOneMadeFromTheBuiltOne) {
  const std::string made = Digests(MadeProgram());
  const std::string directory = scratch_.File("stripped-tree");
  std::filesystem::create_directories(directory);
  ASSERT_EQ(
      RunChild({VGASHOW_STRIP, "--strip-all", "-o", directory + "/vgashow", VGASHOW_PROGRAM}).code,
      0);
  std::filesystem::copy_file(VGASHOW_MAKE, directory + "/vgashow-make");
  const ChildEnd end =
      RunChild({directory + "/vgashow-make", "--credits", scratch_.File("credits.txt"), "--title",
                VGASHOW_TEST_PICTURE, "--program", scratch_.File("made-again")});
  ASSERT_EQ(end.code, 0) << end.Output();
  EXPECT_NE(made, Digests(VGASHOW_PROGRAM));
  EXPECT_TRUE(Digests(scratch_.File("made-again")) == made);
}

// A program written before the stream had a section of its own: the stream after the image.
TEST_F(HandedOnProgramTest, AProgramWithItsStreamAfterTheImagePlaysAsBefore) {
  const std::string tail = scratch_.File("tail");
  WriteWholeFile(tail, ReadWholeFile(VGASHOW_IMAGE) + ReadWholeFile(VGASHOW_STREAM_FILE));
  ASSERT_EQ(chmod(tail.c_str(), 0755), 0);
  EXPECT_TRUE(Digests(tail) == Digests(VGASHOW_PROGRAM));
}

}  // namespace

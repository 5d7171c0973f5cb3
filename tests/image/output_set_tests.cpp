#include "image/output_set.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/output_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    names.push_back(fs::relative(entry.path(), directory).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file and a folder of files, new or over earlier ones, and a device that takes nothing:
// the device fails once the files are written beside their names, and none is put in place.
TEST(OutputSet, AFailureLeavesEveryNameAsItWas) {
  const support::ScratchDirectory scratch;
  std::ofstream(scratch.File("old.bin")) << "earlier";
  fs::create_directory(scratch.File("kept"));
  std::ofstream(scratch.File("kept/index.html")) << "earlier page";
  const auto before = Names(scratch.path());
  image::OutputSet outputs;
  outputs.AddFile("-o", scratch.File("old.bin"), Bytes("new"));
  outputs.AddFolderFile("--page", scratch.File("kept"), "index.html", Bytes("new page"));
  outputs.AddFolderFile("--preview", scratch.File("made"), "title.png", Bytes("png"));
  outputs.AddFile("--program", "/dev/full", Bytes("program"));
  std::string error;
  EXPECT_FALSE(outputs.Write(true, error));
  EXPECT_EQ(error,
            "cannot write --program /dev/full: No space left on device; nothing was written");
  EXPECT_EQ(Names(scratch.path()), before);
  EXPECT_EQ(support::ReadWholeFile(scratch.File("old.bin")), "earlier");
  EXPECT_EQ(support::ReadWholeFile(scratch.File("kept/index.html")), "earlier page");
}

// New folders appear whole, an earlier folder keeps its other files, an empty file is a file,
// a program is executable and the rest are not.
TEST(OutputSet, PutsEveryFileInPlace) {
  const support::ScratchDirectory scratch;
  fs::create_directory(scratch.File("kept"));
  std::ofstream(scratch.File("kept/notes.txt")) << "the user's own";
  std::ofstream(scratch.File("kept/index.html")) << "earlier page";
  image::OutputSet outputs;
  outputs.AddFile("--program", scratch.File("show"), Bytes("program"), 0755);
  outputs.AddFolderFile("--page", scratch.File("kept/"), "index.html", Bytes("page"));
  outputs.AddFolderFile("--page", scratch.File("new"), "empty", {});
  outputs.AddFolderFile("--preview", scratch.File("./new/"), "title.png", Bytes("png"));
  std::string error;
  ASSERT_TRUE(outputs.Write(true, error)) << error;
  EXPECT_EQ(Names(scratch.path()),
            (std::vector<std::string>{"kept", "kept/index.html", "kept/notes.txt", "new",
                                      "new/empty", "new/title.png", "show"}));
  EXPECT_EQ(support::ReadWholeFile(scratch.File("kept/index.html")), "page");
  EXPECT_EQ(support::ReadWholeFile(scratch.File("kept/notes.txt")), "the user's own");
  EXPECT_EQ(support::ReadWholeFile(scratch.File("new/title.png")), "png");
  struct stat program {
  }, page{};
  ASSERT_EQ(stat(scratch.File("show").c_str(), &program), 0);
  ASSERT_EQ(stat(scratch.File("kept/index.html").c_str(), &page), 0);
  EXPECT_TRUE(program.st_mode & S_IXUSR);
  EXPECT_FALSE(page.st_mode & S_IXUSR);
}

// Without --overwrite a name taken since it was looked at is not replaced, and the line says
// what was written before it.
TEST(OutputSet, ANameTakenMeanwhileIsNotReplacedUnasked) {
  const support::ScratchDirectory scratch;
  std::ofstream(scratch.File("b.bin")) << "someone else's";
  image::OutputSet outputs;
  outputs.AddFile("-o", scratch.File("a.bin"), Bytes("a"));
  outputs.AddFile("--program", scratch.File("b.bin"), Bytes("b"));
  std::string error;
  EXPECT_FALSE(outputs.Write(false, error));
  EXPECT_EQ(error, "cannot write --program " + scratch.File("b.bin") + ": File exists; only -o " +
                       scratch.File("a.bin") + " was written");
  EXPECT_EQ(support::ReadWholeFile(scratch.File("b.bin")), "someone else's");
  EXPECT_EQ(Names(scratch.path()), (std::vector<std::string>{"a.bin", "b.bin"}));
}

// A run asked to end while its files are written puts none of them in place.
TEST(OutputSet, ARunAskedToEndPutsNothingInPlace) {
  const support::ScratchDirectory scratch;
  image::OutputFile::GiveUpWaitingWhen([] { return true; });
  image::OutputSet outputs;
  outputs.AddFile("-o", scratch.File("a.bin"), Bytes("a"));
  outputs.AddFolderFile("--page", scratch.File("page"), "index.html", Bytes("page"));
  std::string error;
  const bool written = outputs.Write(false, error);
  image::OutputFile::GiveUpWaitingWhen([] { return false; });
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "interrupted; nothing was written");
  EXPECT_TRUE(Names(scratch.path()).empty());
}

// Two names are one file by a hard link, a symbolic link or their spelling; the null device
// and a folder may be shared; an input not given is none.
TEST(WhyOutputsCollide, TellsOneFileByAnyOfItsNames) {
  const support::ScratchDirectory scratch;
  std::ofstream(scratch.File("in.txt")) << "input";
  fs::create_hard_link(scratch.File("in.txt"), scratch.File("hard.txt"));
  fs::create_symlink(scratch.File("in.txt"), scratch.File("soft.txt"));
  const image::ReadFile song{scratch.File("in.txt"), "the file --song reads"};
  const image::ReadFile linked{scratch.File("soft.txt"), "the file --song reads"};
  const std::string out = scratch.File("out.bin");
  const struct {
    std::vector<image::ReadFile> inputs;
    std::vector<image::WrittenFile> outputs;
    std::string says;
  } cases[] = {
      {{song}, {{"-o", scratch.File("hard.txt")}}, "is the file --song reads; give it its own"},
      {{linked}, {{"-o", scratch.File("in.txt")}}, "is the file --song reads"},
      {{song},
       {{"--preview", scratch.File("./in.txt"), false, true}},
       "give --preview a folder of its own"},
      {{}, {{"-o", out}, {"--program", scratch.File("./out.bin")}}, "-o and --program both name"},
      {{}, {{"-o", scratch.File("p")}, {"--page", scratch.File("p/"), true}}, "both name"},
      {{song}, {{"--wav", "/dev/null"}, {"--opl-log", "/dev/null"}}, ""},
      {{}, {{"--page", scratch.File("p"), true}, {"--preview", scratch.File("p"), true}}, ""},
      {{song}, {{"-o", out}}, ""},
      // An input not given (the built-in picture's) is no file.
      {{{"", "the file --title reads"}, song}, {{"-o", out}}, ""},
  };
  for (const auto& c : cases) {
    const std::string why = image::WhyOutputsCollide(c.inputs, c.outputs);
    SCOPED_TRACE(c.outputs.back().path);
    if (c.says.empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
  }
}

}  // namespace

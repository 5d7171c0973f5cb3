/*
 * Checks opening, seeking, reading and closing through pc::File, and the single pending error that
 * goes with them. The operations return no result themselves: a failure sets the error, and
 * TakeFileError hands it over and clears it. Each test therefore takes the error right after the
 * steps it judges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/services/files.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

using pc::TakeFileError;

class FilesTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    path_ = directory_.Write("data.bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
  void TearDown() override {
    // Closes what a test left open while the machine is still up.
    pc::CloseFile(file_);
    MachineTest::TearDown();
  }

  support::ScratchDirectory directory_;
  std::string path_;
  pc::File file_;
};

TEST_F(FilesTest, ReadsGoForwardFromTheSeekPosition) {
  pc::OpenFile(file_, path_);
  // Offsets count from 0, so 2 is the third byte. The second read goes on at offset 5, where the
  // first ended.
  pc::SeekFile(file_, 2);
  uint8_t first[3] = {}, second[2] = {};
  pc::ReadFile(file_, first, 3);
  pc::ReadFile(file_, second, 2);
  EXPECT_EQ(std::vector<uint8_t>(first, first + 3), (std::vector<uint8_t>{3, 4, 5}));
  EXPECT_EQ(std::vector<uint8_t>(second, second + 2), (std::vector<uint8_t>{6, 7}));
  EXPECT_EQ(TakeFileError(), 0);
}

TEST_F(FilesTest, AShortReadFillsWhatItCanLeavesTheRestAndCountsAsError100) {
  pc::OpenFile(file_, path_);
  pc::SeekFile(file_, 8);
  // Two of the ten bytes are left after offset 8. The EEh filler shows that the other three places
  // are not written.
  std::vector<uint8_t> buffer(5, 0xEE);
  pc::ReadFile(file_, buffer.data(), 5);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{9, 10, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(TakeFileError(), pc::kErrorShortRead);
  EXPECT_EQ(TakeFileError(), 0) << "taking the error clears it";

  // The short read used up the last bytes, so even one more byte fails.
  pc::ReadFile(file_, buffer.data(), 1);
  EXPECT_EQ(TakeFileError(), pc::kErrorShortRead) << "at the end nothing more comes";
}

TEST_F(FilesTest, FailuresSetDosErrorNumbersAndTheLastOneIsKept) {
  struct Case {
    const char* what;
    // A plain function pointer will do, because the lambdas below capture nothing; file and
    // directory come in as arguments.
    void (*operation)(pc::File&, const std::string& directory);
    uint16_t error;
  };
  // In DOS, 2 is file not found and 5 is access denied.
  const Case cases[] = {
      {"open a missing file",
       [](pc::File& f, const std::string& d) { pc::OpenFile(f, d + "/missing"); }, 2},
      {"open a directory", [](pc::File& f, const std::string& d) { pc::OpenFile(f, d); }, 5},
      {"read a file not open",
       [](pc::File& f, const std::string&) {
         uint8_t byte;
         pc::ReadFile(f, &byte, 1);
       },
       103},
      {"seek a file not open", [](pc::File& f, const std::string&) { pc::SeekFile(f, 0); }, 103},
  };
  for (const auto& c : cases) {
    // A new file for each case, so that no state carries over.
    pc::File never_opened;
    c.operation(never_opened, directory_.path().string());
    EXPECT_EQ(TakeFileError(), c.error) << c.what;
  }

  pc::File closed;
  pc::OpenFile(closed, directory_.File("missing"));
  // The failed opening set error 2; this seek sets 103 over it.
  pc::SeekFile(closed, 4);
  EXPECT_EQ(TakeFileError(), pc::kErrorFileNotOpen) << "the later error replaces the first";
}

TEST_F(FilesTest, ClosingAClosedFileChangesNothing) {
  pc::OpenFile(file_, path_);
  pc::CloseFile(file_);
  pc::CloseFile(file_);
  EXPECT_EQ(TakeFileError(), 0);
  uint8_t byte = 0;
  pc::ReadFile(file_, &byte, 1);
  EXPECT_EQ(TakeFileError(), pc::kErrorFileNotOpen);
}

TEST_F(FilesTest, OperationsGoOnWhateverErrorIsPending) {
  pc::File missing;
  pc::OpenFile(missing, directory_.File("missing"));
  // The missing file's error is still pending here. It stops neither the opening nor the read, and
  // their success does not clear it.
  pc::OpenFile(file_, path_);
  uint8_t byte = 0;
  pc::ReadFile(file_, &byte, 1);
  EXPECT_EQ(byte, 1);
  EXPECT_EQ(TakeFileError(), pc::kErrorFileNotFound);
}

}  // namespace

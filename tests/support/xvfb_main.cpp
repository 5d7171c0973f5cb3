// Runs the window tests on a private Xvfb server, never on the desktop of whoever runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/window_capture.h"

namespace {

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

bool HaveXvfbRun() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

void RestartUnderXvfb(int argc, char** argv) {
  setenv(support::kUnderTestXServer, "1", 1);
  std::vector<char*> command = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 2560x2048x24 -nolisten tcp")};
  for (int i = 0; i < argc; ++i) command.push_back(argv[i]);
  command.push_back(nullptr);
  execvp("xvfb-run", command.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(support::kUnderTestXServer) == nullptr && !ListingOnly(argc, argv) &&
      HaveXvfbRun()) {
    RestartUnderXvfb(argc, argv);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

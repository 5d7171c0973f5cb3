// Runs the window tests on a private Xvfb server, never on the desktop of whoever runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/private_x_server.h"
#include "tests/support/window_capture.h"

namespace {

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

bool HaveXvfb() {
  return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A death test started again as a process of its own runs on the server of the test that
  // started it.
  support::PrivateXServer server;
  if (std::getenv(support::kUnderTestXServer) == nullptr && !ListingOnly(argc, argv) &&
      HaveXvfb() && server.Start("2560x2048x24")) {
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv(support::kUnderTestXServer, "1", 1);
  }
  return RUN_ALL_TESTS();
}

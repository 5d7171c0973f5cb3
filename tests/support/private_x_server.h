// An Xvfb server of the test's own. Xvfb picks a free display number itself (-displayfd), so
// tests running side by side never share one.
#pragma once

#include <string>

#include "tests/support/child_process.h"

namespace support {

class PrivateXServer {
 public:
  // `screen` as Xvfb takes it, "WIDTHxHEIGHTxDEPTH". False when Xvfb did not start.
  bool Start(const std::string& screen);
  // Ends the server as a user would, so that it leaves no lock file behind.
  void Stop();
  ~PrivateXServer() { Stop(); }

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  ChildProcess server_;
  bool running_ = false;
  std::string display_;
};

}  // namespace support

// Named pipes a test reads from the program: a capture read until the program has written it
// all, and a gate that holds a headless run at its first key wait until the test has laid
// what the start's checks would refuse (named pipes at frame names).
#pragma once

#include <string>
#include <vector>

namespace support {

// Reads the named pipe `fifo` until the program has written all of it and closed it: the
// program is then just past that write. False when nothing came within `seconds`.
bool DrainWhenWritten(const std::string& fifo, int seconds);

class StartGate {
 public:
  // Makes the pipe the run writes its text dump into.
  explicit StartGate(std::string fifo);
  // The options that send the text dump through the gate.
  std::vector<std::string> Options() const { return {"--text-dump", fifo_}; }
  // Waits until the run has made `directory` (its --frames, missing before the run): its
  // checks are done and it is on its way to the gate. False when it never came.
  static bool WaitForDirectory(const std::string& directory, int seconds);
  // Lets the run through.
  bool Open(int seconds) const { return DrainWhenWritten(fifo_, seconds); }

 private:
  std::string fifo_;
};

}  // namespace support

// What is looked at before anything runs, so that a run that cannot record what it was asked
// to, or would destroy a file it reads or writes twice, never starts and changes nothing.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "capture/capture_directory.h"

namespace app {

// One line saying why the outputs cannot be used, or empty: an output that cannot be created
// or written, one that is a directory or a link to a file, one path given two roles (the data
// and any output, or two outputs), a name inside the frames directory's frame pattern, a
// frames directory that holds an earlier run without --overwrite or that another run is
// writing to. `data_path` is the file the media are read from. Creates nothing.
std::string CheckOutputs(const CommandLine& command_line, const std::string& data_path);
// The frames directory held for this run (made when missing), or null with `error` one line:
// another run holds it, it cannot be made, or it now holds what CheckOutputs would refuse.
std::unique_ptr<capture::CaptureDirectoryLock> HoldFramesDirectory(const std::string& directory,
                                                                   bool overwrite,
                                                                   std::string& error);
// One line saying why `path` cannot be the --data file (missing, unreadable, not a regular
// file), or empty. Opens without waiting, so a FIFO is refused rather than waited on.
std::string CheckDataFile(const std::string& path);
// One line saying where the media were looked for and what was found, when `path` cannot hold
// the show's stream; empty when it can. `own_file`: the stream is appended to the program.
std::string DescribeMissingStream(const std::string& path, bool own_file);

}  // namespace app

// --opl-log: every OPL2 register write of the run, from power-on, written at the end of the
// run in the format that the file name's extension names (.dro or .vgm).
#pragma once

#include <string>

namespace capture {

// Creates the file and starts watching the synthesiser's writes. False, with `error` set to
// one line, for an unknown extension or a file that cannot be created.
bool StartOplLog(const std::string& path, std::string& error);
// Writes the log up to the machine's present time. False, after one line on stderr, when the
// file could not be written. Does nothing when no log was started.
bool FinishOplLog();

}  // namespace capture

// --opl-log: every OPL2 register write of the run, from power-on, written at the end of the
// run in the format that the file name's extension names (.dro or .vgm).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/opl_log_vgm.h"
#include "capture/opl_log_writes.h"
#include "image/output_file.h"
#include "pc/hooks.h"

namespace capture {

class OplLog {
 public:
  enum class Format { kDro, kVgm };

  // Creates the file and starts watching the synthesiser's writes. Null, with `error` set to
  // one line, for an unknown extension or a file that cannot be created.
  static std::unique_ptr<OplLog> Start(pc::MachineHooks& hooks, const std::string& path,
                                       std::string& error);

 private:
  OplLog(pc::MachineHooks& hooks, Format format);
  void RecordWrite(pc::Cycles when, uint8_t reg, uint8_t value);
  bool StoreVgm(bool ended);
  bool StoreVgmInOne(bool ended);
  bool StoreDro(pc::Cycles until, bool ended, std::string& error);
  std::string Store(pc::Cycles until, bool ended);
  void EndLog(const std::string& line);
  // Writes the log up to `end`. False, after one line on stderr, when the file could not be
  // written.
  bool Finish(pc::Cycles end);

  // A .vgm file grows by its commands, its header rewritten over them; a .dro file names its
  // registers ahead of the writes, so it is written again whole, over what it was.
  image::OutputFile file_;
  Format format_;
  bool failed_ = false;
  pc::Cycles last_write_ = 0;
  // A .dro file's writes, all of them.
  std::vector<TimedOplWrite> writes_;
  VgmEncoder vgm_;
  std::vector<uint8_t> unwritten_commands_;
  // What the file holds as a whole log: its bytes and the time they reach.
  std::vector<uint8_t> stored_dro_;
  uint64_t stored_vgm_commands_ = 0;
  uint64_t stored_vgm_samples_ = 0;
  pc::Cycles stored_until_ = 0;
  pc::ScopedListener<decltype(pc::MachineHooks::opl_write)> write_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)> shutdown_listener_;
};

}  // namespace capture

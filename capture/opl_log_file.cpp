#include "capture/opl_log_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"
#include "capture/output_file.h"
#include "capture/recording_failure.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"

namespace capture {

namespace {

enum class LogFormat { kDro, kVgm };

// A .vgm file grows by its commands, its header rewritten over them; a .dro file names its
// registers ahead of the writes, so it is written again whole, over what it was.
struct OplLog {
  OutputFile file;
  LogFormat format = LogFormat::kDro;
  bool failed = false;
  pc::Cycles last_write = 0;
  // A .dro file's writes, all of them.
  std::vector<TimedOplWrite> writes;
  VgmEncoder vgm;
  std::vector<uint8_t> unwritten_commands;
  // What the file holds as a whole log: its bytes and the time they reach.
  std::vector<uint8_t> stored_dro;
  uint64_t stored_vgm_commands = 0;
  uint64_t stored_vgm_samples = 0;
  pc::Cycles stored_until = 0;
  pc::ListenerId write_listener = 0;
  pc::ListenerId shutdown_listener = 0;
};

OplLog opl_log;

// Room for the writes of a whole show without growing in the middle of a tick.
constexpr size_t kExpectedWrites = 1 << 17;

bool FormatOf(const std::string& path, LogFormat& format) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "dro") {
    format = LogFormat::kDro;
    return true;
  }
  if (extension == "vgm") {
    format = LogFormat::kVgm;
    return true;
  }
  return false;
}

bool StoreVgm(bool ended) {
  OutputFile& file = opl_log.file;
  if (!file.Write(opl_log.unwritten_commands.data(), opl_log.unwritten_commands.size())) {
    // The header keeps counting only the commands written whole before.
    const auto header = VgmHeader(opl_log.stored_vgm_samples, opl_log.stored_vgm_commands);
    if (file.seekable()) file.WriteAt(0, header.data(), header.size());
    return false;
  }
  opl_log.stored_vgm_commands += opl_log.unwritten_commands.size();
  opl_log.stored_vgm_samples = opl_log.vgm.samples();
  opl_log.unwritten_commands.clear();
  if (!file.seekable()) return true;
  // A log cut off before its end marker still plays up to its last whole command.
  const auto header = VgmHeader(opl_log.stored_vgm_samples, opl_log.stored_vgm_commands);
  return file.WriteAt(0, header.data(), header.size()) || ended;
}

bool StoreDro(pc::Cycles until, bool ended, std::string& error) {
  OutputFile& file = opl_log.file;
  // A pipe cannot be written again from its start: it gets the log once, at the end.
  if (!file.seekable() && !ended) return true;
  std::vector<uint8_t> bytes;
  if (!EncodeDro(opl_log.writes, until, bytes, error)) return false;
  const bool stored = file.seekable() ? file.WriteAt(0, bytes.data(), bytes.size())
                                      : file.Write(bytes.data(), bytes.size());
  if (!stored) {
    // The earlier log fits where it was; the bytes after it are beyond its pair count.
    file.WriteAt(0, opl_log.stored_dro.data(), opl_log.stored_dro.size());
    error = file.Failure();
    return false;
  }
  opl_log.stored_dro = std::move(bytes);
  return true;
}

// Brings the file up to `until`; the line that says what failed and what is kept, or empty.
std::string Store(pc::Cycles until, bool ended) {
  std::string error;
  bool stored;
  if (opl_log.format == LogFormat::kVgm) {
    if (ended) opl_log.vgm.End(until, opl_log.unwritten_commands);
    stored = StoreVgm(ended);
    error = opl_log.file.Failure();
  } else {
    stored = StoreDro(until, ended, error);
  }
  if (stored) {
    opl_log.stored_until = until;
    return {};
  }
  const bool kept = opl_log.format == LogFormat::kVgm ? opl_log.stored_vgm_commands > 0
                                                      : !opl_log.stored_dro.empty();
  const double seconds = kept ? static_cast<double>(opl_log.stored_until) / pc::kTimerInputHz : 0;
  std::string line = "cannot write the OPL log " + opl_log.file.path() + ": " + error +
                     WhatIsKept(seconds, opl_log.format == LogFormat::kVgm ? "VGM" : "DRO");
  if (kept) {
    opl_log.file.Close();
  } else {
    opl_log.file.Discard();
  }
  return line;
}

void EndLog(const std::string& line) {
  opl_log.failed = true;
  pc::Hooks().opl_write.Forget(opl_log.write_listener);
  EndRunForFailedRecording(line);
}

// A write is never placed before the one heard ahead of it, so the log's waits stay whole.
void RecordWrite(pc::Cycles when, uint8_t reg, uint8_t value) {
  if (opl_log.failed) return;
  when = std::max(when, opl_log.last_write);
  opl_log.last_write = when;
  const TimedOplWrite write{when, reg, value};
  if (opl_log.format == LogFormat::kVgm) {
    opl_log.vgm.Add(write, opl_log.unwritten_commands);
  } else {
    opl_log.writes.push_back(write);
  }
  if (when - opl_log.stored_until < pc::kTimerInputHz) return;
  const std::string line = Store(when, false);
  if (!line.empty()) EndLog(line);
}

}  // namespace

bool StartOplLog(const std::string& path, std::string& error) {
  LogFormat format;
  if (!FormatOf(path, format)) {
    error = "--opl-log " + path + ": the name must end in .dro or .vgm";
    return false;
  }
  opl_log.failed = false;
  opl_log.last_write = 0;
  opl_log.writes.clear();
  opl_log.vgm = {};
  opl_log.unwritten_commands.clear();
  opl_log.stored_dro.clear();
  opl_log.stored_vgm_commands = 0;
  opl_log.stored_vgm_samples = 0;
  opl_log.stored_until = 0;
  if (!opl_log.file.Create(path)) {
    error = "cannot create the OPL log " + path + ": " + opl_log.file.Failure();
    return false;
  }
  opl_log.format = format;
  if (format == LogFormat::kDro) opl_log.writes.reserve(kExpectedWrites);
  if (format == LogFormat::kVgm) {
    const auto header = VgmHeader(0, 0);
    if (!opl_log.file.Write(header.data(), header.size())) {
      error = "cannot write the OPL log " + path + ": " + opl_log.file.Failure();
      opl_log.file.Discard();
      return false;
    }
  }
  pc::MachineLock lock;
  opl_log.write_listener = pc::Hooks().opl_write.Listen(RecordWrite);
  opl_log.shutdown_listener = pc::Hooks().shutting_down.Listen([](bool& finished) {
    if (!FinishOplLog()) finished = false;
  });
  return true;
}

bool FinishOplLog() {
  if (!opl_log.file.is_open()) return !opl_log.failed;
  {
    pc::MachineLock lock;
    pc::Hooks().opl_write.Forget(opl_log.write_listener);
    pc::Hooks().shutting_down.Forget(opl_log.shutdown_listener);
  }
  const std::string line = Store(pc::MachineNow(), true);
  if (!line.empty()) {
    opl_log.failed = true;
    EndRunForFailedRecording(line);
    return false;
  }
  if (!opl_log.file.Close()) {
    EndRunForFailedRecording("cannot finish the OPL log " + opl_log.file.path() + ": " +
                             opl_log.file.Failure());
    return false;
  }
  return true;
}

}  // namespace capture

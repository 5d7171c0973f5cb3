#include "capture/opl_log_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/recording_failure.h"

namespace capture {

namespace {

// Room for the writes of a whole show without growing in the middle of a tick.
constexpr size_t kExpectedWrites = 1 << 17;

bool FormatOf(const std::string& path, OplLog::Format& format) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "dro") {
    format = OplLog::Format::kDro;
    return true;
  }
  if (extension == "vgm") {
    format = OplLog::Format::kVgm;
    return true;
  }
  return false;
}

}  // namespace

// A pipe cannot have its header rewritten: the log is held and goes whole, header first, at
// the end (a whole show's is a few kilobytes).
bool OplLog::StoreVgmInOne(bool ended) {
  if (!ended) return true;
  const auto header = VgmHeader(vgm_.samples(), unwritten_commands_.size());
  if (!file_.Write(header.data(), header.size()) ||
      !file_.Write(unwritten_commands_.data(), unwritten_commands_.size())) {
    return false;
  }
  stored_vgm_commands_ = unwritten_commands_.size();
  stored_vgm_samples_ = vgm_.samples();
  unwritten_commands_.clear();
  return true;
}

bool OplLog::StoreVgm(bool ended) {
  if (!file_.seekable()) return StoreVgmInOne(ended);
  if (!file_.Write(unwritten_commands_.data(), unwritten_commands_.size())) {
    // The header keeps counting only the commands written whole before.
    const auto header = VgmHeader(stored_vgm_samples_, stored_vgm_commands_);
    if (file_.seekable()) file_.WriteAt(0, header.data(), header.size());
    return false;
  }
  stored_vgm_commands_ += unwritten_commands_.size();
  stored_vgm_samples_ = vgm_.samples();
  unwritten_commands_.clear();
  if (!file_.seekable()) return true;
  // A log cut off before its end marker still plays up to its last whole command.
  const auto header = VgmHeader(stored_vgm_samples_, stored_vgm_commands_);
  return file_.WriteAt(0, header.data(), header.size()) || ended;
}

bool OplLog::StoreDro(pc::Cycles until, bool ended, std::string& error) {
  // A pipe cannot be written again from its start: it gets the log once, at the end.
  if (!file_.seekable() && !ended) return true;
  std::vector<uint8_t> bytes;
  if (!EncodeDro(writes_, until, bytes, error)) return false;
  const bool stored = file_.seekable() ? file_.WriteAt(0, bytes.data(), bytes.size())
                                       : file_.Write(bytes.data(), bytes.size());
  if (!stored) {
    // The earlier log fits where it was; the bytes after it are beyond its pair count.
    file_.WriteAt(0, stored_dro_.data(), stored_dro_.size());
    error = file_.Failure();
    return false;
  }
  stored_dro_ = std::move(bytes);
  return true;
}

// Brings the file up to `until`; the line that says what failed and what is kept, or empty.
std::string OplLog::Store(pc::Cycles until, bool ended) {
  std::string error;
  bool stored;
  if (format_ == OplLog::Format::kVgm) {
    if (ended) vgm_.End(until, unwritten_commands_);
    stored = StoreVgm(ended);
    error = file_.Failure();
  } else {
    stored = StoreDro(until, ended, error);
  }
  if (stored) {
    stored_until_ = until;
    return {};
  }
  const bool kept =
      format_ == OplLog::Format::kVgm ? stored_vgm_commands_ > 0 : !stored_dro_.empty();
  const double seconds = kept ? static_cast<double>(stored_until_) / pc::kTimerInputHz : 0;
  std::string line =
      "cannot write the OPL log " + file_.path() + ": " + error +
      WhatIsKept(seconds, format_ == OplLog::Format::kVgm ? "VGM" : "DRO", file_.seekable());
  if (kept) {
    file_.Close();
  } else {
    file_.Discard();
  }
  return line;
}

void OplLog::EndLog(const std::string& line) {
  failed_ = true;
  EndRunForFailedRecording(line);
}

// A write is never placed before the one heard ahead of it, so the log's waits stay whole.
void OplLog::RecordWrite(pc::Cycles when, uint8_t reg, uint8_t value) {
  if (failed_ || !file_.is_open()) return;
  when = std::max(when, last_write_);
  last_write_ = when;
  const TimedOplWrite write{when, reg, value};
  if (format_ == OplLog::Format::kVgm) {
    vgm_.Add(write, unwritten_commands_);
  } else {
    writes_.push_back(write);
  }
  if (when - stored_until_ < pc::kTimerInputHz) return;
  const std::string line = Store(when, false);
  if (!line.empty()) EndLog(line);
}

std::unique_ptr<OplLog> OplLog::Start(pc::MachineHooks& hooks, const std::string& path,
                                      std::string& error) {
  Format format;
  if (!FormatOf(path, format)) {
    error = "--opl-log " + path + ": the name must end in .dro or .vgm";
    return nullptr;
  }
  std::unique_ptr<OplLog> log(new OplLog(hooks, format));
  if (!log->file_.Create(path)) {
    error = "cannot create the OPL log " + path + ": " + log->file_.Failure();
    return nullptr;
  }
  if (format == Format::kDro) log->writes_.reserve(kExpectedWrites);
  if (format == Format::kVgm && log->file_.seekable()) {
    const auto header = VgmHeader(0, 0);
    if (!log->file_.Write(header.data(), header.size())) {
      error = "cannot write the OPL log " + path + ": " + log->file_.Failure();
      log->file_.Discard();
      return nullptr;
    }
  }
  return log;
}

OplLog::OplLog(pc::MachineHooks& hooks, Format format)
    : format_(format),
      write_listener_(hooks.opl_write, [this](pc::Cycles when, uint8_t reg,
                                              uint8_t value) { RecordWrite(when, reg, value); }),
      shutdown_listener_(hooks.shutting_down, [this](pc::Cycles end, bool& finished) {
        if (!Finish(end)) finished = false;
      }) {}

bool OplLog::Finish(pc::Cycles end) {
  if (!file_.is_open()) return !failed_;
  const std::string line = Store(end, true);
  if (!line.empty()) {
    failed_ = true;
    EndRunForFailedRecording(line);
    return false;
  }
  if (!file_.Close()) {
    EndRunForFailedRecording("cannot finish the OPL log " + file_.path() + ": " + file_.Failure());
    return false;
  }
  return true;
}

}  // namespace capture

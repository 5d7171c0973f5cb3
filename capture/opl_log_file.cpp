#include "capture/opl_log_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"

namespace capture {

namespace {

enum class LogFormat { kDro, kVgm };

struct OplLog {
  std::FILE* file = nullptr;
  std::string path;
  LogFormat format = LogFormat::kDro;
  std::vector<TimedOplWrite> writes;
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

// A write is never placed before the one heard ahead of it, so the log's waits stay whole.
void RecordWrite(pc::Cycles when, uint8_t reg, uint8_t value) {
  if (!opl_log.writes.empty()) when = std::max(when, opl_log.writes.back().when);
  opl_log.writes.push_back({when, reg, value});
}

bool Encode(std::vector<uint8_t>& bytes, std::string& error) {
  const pc::Cycles end = pc::MachineNow();
  if (opl_log.format == LogFormat::kVgm) {
    bytes = EncodeVgm(opl_log.writes, end);
    return true;
  }
  return EncodeDro(opl_log.writes, end, bytes, error);
}

}  // namespace

bool StartOplLog(const std::string& path, std::string& error) {
  LogFormat format;
  if (!FormatOf(path, format)) {
    error = "--opl-log " + path + ": the name must end in .dro or .vgm";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create the OPL log " + path + ": " + std::strerror(errno);
    return false;
  }
  opl_log.file = file;
  opl_log.path = path;
  opl_log.format = format;
  opl_log.writes.clear();
  opl_log.writes.reserve(kExpectedWrites);
  pc::MachineLock lock;
  opl_log.write_listener = pc::Hooks().opl_write.Listen(RecordWrite);
  opl_log.shutdown_listener = pc::Hooks().shutting_down.Listen([](bool& finished) {
    if (!FinishOplLog()) finished = false;
  });
  return true;
}

bool FinishOplLog() {
  if (!opl_log.file) return true;
  {
    pc::MachineLock lock;
    pc::Hooks().opl_write.Forget(opl_log.write_listener);
    pc::Hooks().shutting_down.Forget(opl_log.shutdown_listener);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  bool written = Encode(bytes, error);
  if (written) {
    written = std::fwrite(bytes.data(), 1, bytes.size(), opl_log.file) == bytes.size();
    if (!written) error = std::strerror(errno);
  }
  if (std::fclose(opl_log.file) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  opl_log.file = nullptr;
  if (!written) {
    std::fprintf(stderr, "vgashow: cannot write the OPL log %s: %s\n", opl_log.path.c_str(),
                 error.c_str());
  }
  return written;
}

}  // namespace capture

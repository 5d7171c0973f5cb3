/*
 * Steps an AdPlug player without sound or real waiting: each update() sends its register writes to
 * a recording chip, which stamps them with a time advanced by one refresh period per step.
 */
#include "tests/support/adplug_replay.h"

#include <adplug/adplug.h>
#include <adplug/opl.h>

#include <memory>

namespace support {

namespace {

constexpr double kChipRateHz = 49716;

class RecordingOpl final : public Copl {
 public:
  void write(int reg, int val) override {
    writes.push_back({seconds, currChip, static_cast<uint8_t>(reg), static_cast<uint8_t>(val)});
  }
  void init() override {}

  double seconds = 0;
  std::vector<ReplayedWrite> writes;
};

}  // namespace

Replay ReplayWithAdPlug(const std::string& path, double most_seconds) {
  Replay replay;
  RecordingOpl opl;
  const std::unique_ptr<CPlayer> player(CAdPlug::factory(path, &opl));
  if (!player) return replay;
  replay.loaded = true;
  replay.type = player->gettype();
  // What a loader writes while it rewinds is its own reset, not the file's.
  opl.writes.clear();
  long double samples = 0;
  while (samples / kChipRateHz < most_seconds) {
    // Set before update(), so a step's writes carry its start time, and the step that reports the
    // end gives the length.
    opl.seconds = static_cast<double>(samples / kChipRateHz);
    if (!player->update()) break;
    samples += kChipRateHz / player->getrefresh();
  }
  replay.length_seconds = opl.seconds;
  replay.writes = std::move(opl.writes);
  return replay;
}

}  // namespace support

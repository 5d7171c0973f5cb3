#include "music/opl_access.h"

#include "pc/port_bus.h"

namespace music {

namespace {

// The delays are counted in status reads, not in time, so they follow the bus speed: 30 after
// the address and 70 after the data, more than the chip needs (12 and 84 of its clocks).
constexpr int kReadsAfterAddress = 30;
constexpr int kReadsAfterData = 70;
constexpr int kStatusReadsBeforeFirstStatus = 100;
constexpr int kDetectPauseIterations = 200;

constexpr uint8_t kTestRegister = 0x01;
constexpr uint8_t kTimer1Register = 0x02;
constexpr uint8_t kTimerControlRegister = 0x04;
constexpr uint8_t kKeyboardSplitRegister = 0x08;
constexpr uint8_t kDepthRhythmRegister = 0xBD;

constexpr uint8_t kMaskBothTimers = 0x60;
constexpr uint8_t kResetTimerFlags = 0x80;
constexpr uint8_t kStartTimer1Only = 0x21;
constexpr uint8_t kTimer1OneStep = 0xFF;
constexpr uint8_t kWaveformSelectEnable = 0x20;
// Deep tremolo and vibrato, melodic mode; the percussion bits are set but idle there.
constexpr uint8_t kDeepTremoloVibratoMelodic = 0xDF;

constexpr uint8_t kNoFlags = 0x00;
constexpr uint8_t kIrqAndTimer1 = 0xC0;

void ReadStatusTimes(int count) {
  for (int i = 0; i < count; ++i) pc::PortIn(kOplAddressPort);
}

// An empty loop: it costs processor time only, never bus time.
void Pause(int iterations) {
  for (int i = 0; i < iterations; ++i) asm volatile("");
}

}  // namespace

void OplWrite(uint8_t reg, uint8_t value) {
  pc::PortOut(kOplAddressPort, reg);
  ReadStatusTimes(kReadsAfterAddress);
  pc::PortOut(kOplDataPort, value);
  ReadStatusTimes(kReadsAfterData);
}

uint8_t OplReadStatus() {
  return pc::PortIn(kOplAddressPort);
}

bool OplDetect() {
  OplWrite(kTestRegister, 0x00);
  OplWrite(kTimerControlRegister, kMaskBothTimers);
  OplWrite(kTimerControlRegister, kResetTimerFlags);
  uint8_t first_status = 0;
  for (int i = 0; i < kStatusReadsBeforeFirstStatus; ++i) first_status = OplReadStatus();
  OplWrite(kTimer1Register, kTimer1OneStep);
  OplWrite(kTimerControlRegister, kStartTimer1Only);
  Pause(kDetectPauseIterations);
  const uint8_t second_status = OplReadStatus();
  OplWrite(kTimerControlRegister, kMaskBothTimers);
  OplWrite(kTimerControlRegister, kResetTimerFlags);
  return (first_status & kOplStatusFlags) == kNoFlags &&
         (second_status & kOplStatusFlags) == kIrqAndTimer1;
}

void OplReset() {
  OplWrite(kKeyboardSplitRegister, 0x00);
  OplWrite(kTestRegister, kWaveformSelectEnable);
  OplWrite(kDepthRhythmRegister, kDeepTremoloVibratoMelodic);
}

}  // namespace music

// The built program and the media tools run as child processes, as a person would run them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandResult {
  // The exit code, or 128 + the signal that ended it.
  int exit_code = -1;
  std::string error_output;
};

// Runs `arguments` (the program first, found on PATH when it has no slash) to its end. With
// `path_variable` set, the child sees that PATH instead of ours.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::string* path_variable = nullptr);
// Starts several at once and waits for all.
std::vector<CommandResult> RunCommandsTogether(
    const std::vector<std::vector<std::string>>& commands);
// What a command prints on its standard output.
std::string OutputOf(const std::string& shell_command);

std::vector<uint8_t> ReadBytes(const std::string& path);

// 16-bit PCM from a RIFF WAV file: its rate, channels and samples.
struct WavSound {
  uint32_t rate_hz = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;
  double Seconds() const {
    return channels ? static_cast<double>(samples.size()) / channels / rate_hz : 0;
  }
};
WavSound ReadWav(const std::string& path);

/*
 * Runs commands as child processes and reads back what they leave behind. A run has two halves:
 * Start spawns the child with its error output going to a temporary file, and Finish waits for it,
 * collects that text and deletes the file. Each started run therefore needs exactly one Finish.
 * ReadWav builds on ReadBytes and decodes its numbers with Little.
 */
#include "tests/program/program_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

// Carries a run from Start to Finish. A pid of -1 means the spawn failed; the error file still has
// to be removed.
struct Started {
  pid_t pid = -1;
  std::string error_path;
};

Started Start(const std::vector<std::string>& arguments, const std::string* path_variable) {
  Started started;
  char error_path[] = "/tmp/vgashow-export-stderr-XXXXXX";
  const int error_fd = mkstemp(error_path);
  // Copied only now because mkstemp replaces the X's in the array with the real name.
  started.error_path = error_path;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    // The old PATH is dropped so that the child does not receive two entries.
    if (path_variable && std::strncmp(*entry, "PATH=", 5) == 0) continue;
    environment.emplace_back(*entry);
  }
  if (path_variable) environment.push_back("PATH=" + *path_variable);
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must not grow from here on.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    started.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(error_fd);
  return started;
}

CommandResult Finish(const Started& started) {
  CommandResult result;
  if (started.pid > 0) {
    int status = 0;
    waitpid(started.pid, &status, 0);
    // Death by a signal is reported as shells do it: SIGKILL, 9, gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::ifstream file(started.error_path);
  result.error_output.assign(std::istreambuf_iterator<char>(file), {});
  std::remove(started.error_path.c_str());
  return result;
}

// Reads count bytes, 4 at most, lowest first: 0x44 0xAC gives 0xAC44, or 44100. The caller makes
// sure they exist.
uint32_t Little(const std::vector<uint8_t>& bytes, size_t offset, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
  return value;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::string* path_variable) {
  return Finish(Start(arguments, path_variable));
}

std::vector<CommandResult> RunCommandsTogether(
    const std::vector<std::vector<std::string>>& commands) {
  std::vector<Started> started;
  // All are started before the first is waited for, so they run side by side.
  for (const auto& command : commands) started.push_back(Start(command, nullptr));
  std::vector<CommandResult> results;
  for (const Started& run : started) results.push_back(Finish(run));
  return results;
}

std::string OutputOf(const std::string& shell_command) {
  std::string output;
  std::FILE* pipe = popen(shell_command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

WavSound ReadWav(const std::string& path) {
  WavSound sound;
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // Skips "RIFF", the file size and "WAVE"; chunks follow.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at) + 4);
    size_t size = Little(bytes, at + 4, 4);
    at += 8;
    if (id == "fmt ") {
      sound.channels = static_cast<uint16_t>(Little(bytes, at + 2, 2));
      sound.rate_hz = Little(bytes, at + 4, 4);
    } else if (id == "data") {
      // A declared size beyond the end of the file is cut to the bytes present.
      size = std::min(size, bytes.size() - at);
      sound.samples.resize(size / 2);
      for (size_t i = 0; i < sound.samples.size(); ++i) {
        sound.samples[i] = static_cast<int16_t>(Little(bytes, at + 2 * i, 2));
      }
      break;
    }
    // Chunks are padded to an even length: one of 5 bytes takes up 6.
    at += size + (size & 1);
  }
  return sound;
}

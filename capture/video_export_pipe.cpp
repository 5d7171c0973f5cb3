#include "capture/video_export_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/services/process.h"

namespace capture {

namespace {

constexpr int kVideoChildFd = 3;
constexpr int kSoundChildFd = 4;
// A second's worth of full video frames in each pipe keeps the two processes from waiting
// on each other for every frame.
constexpr int kPipeBytes = 1 << 20;
// ffmpeg that takes nothing for this long is taken to be stuck.
constexpr int kStalledMilliseconds = 60'000;
// Once the run is asked to end, a live ffmpeg takes the next bytes well within this; one that
// does not (its own output blocked) would hold the end.
constexpr int kStalledAfterEndMilliseconds = 2'000;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

// As execvp searches, except that only absolute directories count: an empty entry or PATH
// would mean the current directory, where anyone may have left a program of that name.
std::string FindOnPath(const std::string& program, const std::vector<std::string>& environment) {
  std::string directories;
  for (const std::string& variable : environment) {
    if (variable.starts_with("PATH=")) directories = variable.substr(5);
  }
  if (directories.empty()) {
    directories.resize(confstr(_CS_PATH, nullptr, 0));
    confstr(_CS_PATH, directories.data(), directories.size());
    directories.resize(std::strlen(directories.c_str()));
  }
  size_t start = 0;
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    const std::string directory = directories.substr(start, end - start);
    const std::string candidate = directory + "/" + program;
    struct stat status {};
    if (directory.starts_with('/') && stat(candidate.c_str(), &status) == 0 &&
        S_ISREG(status.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

FfmpegPipe::~FfmpegPipe() {
  Close();
  CloseFd(errors_fd_);
}

bool FfmpegPipe::Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, std::string& error) {
  int video[2];
  int sound[2];
  if (pipe2(video, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (pipe2(sound, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(video[0]);
    close(video[1]);
    return false;
  }
  fcntl(video[1], F_SETPIPE_SZ, kPipeBytes);
  fcntl(sound[1], F_SETPIPE_SZ, kPipeBytes);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // ffmpeg says little at -loglevel error: its pipe holds all of it until it is read.
  CloseFd(errors_fd_);
  int errors[2] = {-1, -1};
  if (pipe2(errors, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    errors_fd_ = errors[0];
    fcntl(errors_fd_, F_SETFL, O_NONBLOCK);
  }
  posix_spawn_file_actions_adddup2(&actions, video[0], kVideoChildFd);
  posix_spawn_file_actions_adddup2(&actions, sound[0], kSoundChildFd);
  // Its own process group, so that Ctrl-C reaches only us and we end the video cleanly.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  const int failure =
      posix_spawn(&child_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (errors[1] >= 0) close(errors[1]);
  close(video[0]);
  close(sound[0]);
  if (failure != 0) {
    child_ = -1;
    close(video[1]);
    close(sound[1]);
    error = std::strerror(failure);
    return false;
  }
  video_fd_ = video[1];
  sound_fd_ = sound[1];
  fcntl(video_fd_, F_SETFL, O_NONBLOCK);
  fcntl(sound_fd_, F_SETFL, O_NONBLOCK);
  return true;
}

bool FfmpegPipe::WriteVideo(const uint8_t* bytes, size_t size) {
  if (video_fd_ < 0) return false;
  video_ = bytes;
  video_left_ = size;
  while (video_left_ > 0) {
    if (!WriteSome(true)) return false;
  }
  return true;
}

bool FfmpegPipe::QueueSound(const uint8_t* bytes, size_t size) {
  if (sound_fd_ < 0) return false;
  sound_.insert(sound_.end(), bytes, bytes + size);
  return WriteQueuedSound();
}

bool FfmpegPipe::WriteQueuedSound() {
  while (sound_start_ < sound_.size()) {
    const ssize_t written =
        write(sound_fd_, sound_.data() + sound_start_, sound_.size() - sound_start_);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      return false;
    }
    sound_start_ += static_cast<size_t>(written);
  }
  if (sound_start_ == sound_.size()) {
    sound_.clear();
    sound_start_ = 0;
  }
  return true;
}

// Waits until either pipe takes something; the sound goes on flowing while a video frame
// waits, since ffmpeg reads the two in step.
bool FfmpegPipe::WriteSome(bool wait_for_video) {
  pollfd fds[2] = {{video_fd_, 0, 0}, {sound_fd_, 0, 0}};
  if (wait_for_video && video_left_ > 0) fds[0].events = POLLOUT;
  if (sound_start_ < sound_.size()) fds[1].events = POLLOUT;
  const bool ending = pc::UserInterruptRequested() || pc::EarlyEndRequested();
  const int ready = poll(fds, 2, ending ? kStalledAfterEndMilliseconds : kStalledMilliseconds);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLHUP)) return false;
  if (fds[1].revents & POLLOUT && !WriteQueuedSound()) return false;
  if (fds[0].revents & POLLOUT) {
    const ssize_t written = write(video_fd_, video_, video_left_);
    if (written < 0) return errno == EAGAIN || errno == EINTR;
    video_ += written;
    video_left_ -= static_cast<size_t>(written);
  }
  return true;
}

std::string FfmpegPipe::LastError() {
  char buffer[4096];
  ssize_t got;
  while (errors_fd_ >= 0 && (got = read(errors_fd_, buffer, sizeof buffer)) > 0) {
    said_.append(buffer, static_cast<size_t>(got));
  }
  std::string said = said_;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  const size_t line_start = said.find_last_of('\n');
  return line_start == std::string::npos ? said : said.substr(line_start + 1);
}

void FfmpegPipe::Abort() {
  if (child_ < 0) return;
  kill(child_, SIGKILL);
  sound_.clear();
  sound_start_ = 0;
  Close();
}

int FfmpegPipe::Close() {
  if (child_ < 0) return -1;
  while (sound_start_ < sound_.size() && sound_fd_ >= 0) {
    if (!WriteSome(false)) break;
  }
  CloseFd(video_fd_);
  CloseFd(sound_fd_);
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace capture

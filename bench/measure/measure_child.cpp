// Runs one program as a child and prints one JSON line of what the kernel counted for it alone:
// its wall time, its own CPU time and its own peak resident memory, from wait4 on the child.
// Nothing of this launcher's memory is in the child's count: it is a small program, exec'd
// before the measured one is.
//
// Usage: measure_child [OPTIONS] -- PROGRAM [ARGUMENTS...]
//   --ready-file FILE  also time from the exec to the first time FILE is closed with something
//                      in it (the headless program's --text-dump, written at its first key wait)
//   --ready-pipe       also time from the exec to the first byte on the pipe whose write end is
//                      in the child's environment as MEASURE_CHILD_READY_FD (first_picture_shim)
//   --end-at-ready     send the child SIGTERM once it is ready
//   --helper NAME      the child runs NAME through this launcher, found first on its PATH: the
//                      helper's own time and memory are counted apart, and not in the child's
//
// A helper is measured without the child reaping it: the stand-in waits for it with WNOWAIT
// and exits with its status, the helper is re-parented to this launcher (a subreaper), and its
// rusage comes from the launcher's own wait4 instead of going into the child's children's count.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kRealHelperVariable = "MEASURE_CHILD_REAL_HELPER";
constexpr const char* kReadyFdVariable = "MEASURE_CHILD_READY_FD";

using Clock = std::chrono::steady_clock;

struct Options {
  std::string ready_file;
  bool ready_pipe = false;
  bool end_at_ready = false;
  std::string helper;
  std::vector<char*> command;
};

struct Usage {
  double user_seconds = 0;
  double system_seconds = 0;
  long peak_kib = 0;
  int processes = 0;
};

[[noreturn]] void Fail(const std::string& line) {
  std::fprintf(stderr, "measure_child: %s\n", line.c_str());
  std::exit(2);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

void Add(Usage& usage, const rusage& counted) {
  usage.user_seconds += Seconds(counted.ru_utime);
  usage.system_seconds += Seconds(counted.ru_stime);
  usage.peak_kib = std::max(usage.peak_kib, counted.ru_maxrss);
  ++usage.processes;
}

// The stand-in a child runs instead of the helper: the real helper, waited for but left unreaped.
[[noreturn]] void RunAsHelper(char** argv) {
  const char* real = std::getenv(kRealHelperVariable);
  if (!real) Fail("no real helper named in the environment");
  const pid_t helper = fork();
  if (helper < 0) Fail(std::string("cannot fork: ") + std::strerror(errno));
  if (helper == 0) {
    argv[0] = const_cast<char*>(real);
    execv(real, argv);
    _exit(127);
  }
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(helper), &ended, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) Fail(std::string("cannot wait for the helper: ") + std::strerror(errno));
  }
  if (ended.si_code == CLD_EXITED) _exit(ended.si_status);
  signal(ended.si_status, SIG_DFL);
  raise(ended.si_status);
  _exit(128 + ended.si_status);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  int index = 1;
  for (; index < argc && std::string_view(argv[index]) != "--"; ++index) {
    const std::string_view option = argv[index];
    const bool has_value = index + 1 < argc;
    if (option == "--ready-file" && has_value) {
      options.ready_file = argv[++index];
    } else if (option == "--ready-pipe") {
      options.ready_pipe = true;
    } else if (option == "--end-at-ready") {
      options.end_at_ready = true;
    } else if (option == "--helper" && has_value) {
      options.helper = argv[++index];
    } else {
      Fail("unknown option " + std::string(option) + "; usage: measure_child [OPTIONS] -- PROGRAM");
    }
  }
  if (index + 1 >= argc) Fail("no program given; usage: measure_child [OPTIONS] -- PROGRAM");
  options.command.assign(argv + index + 1, argv + argc);
  options.command.push_back(nullptr);
  return options;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return {};
}

// A private directory first on PATH, where NAME is this launcher.
std::filesystem::path InstallHelperStandIn(const std::string& name) {
  const std::string real = FindOnPath(name);
  if (real.empty()) Fail(name + " is not on PATH; install it");
  char pattern[] = "/tmp/measure_child.XXXXXX";
  if (!mkdtemp(pattern)) Fail(std::string("cannot make a directory: ") + std::strerror(errno));
  const std::filesystem::path directory = pattern;
  std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"),
                                  directory / name);
  setenv(kRealHelperVariable, real.c_str(), 1);
  const char* path = std::getenv("PATH");
  setenv("PATH", (directory.string() + ":" + (path ? path : "")).c_str(), 1);
  return directory;
}

int WatchReadyFile(const std::string& path) {
  // Made now, so that it can be watched; the program's own first open empties it again.
  const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (made < 0) Fail("cannot make " + path + ": " + std::strerror(errno));
  close(made);
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_CLOSE_WRITE) < 0) {
    Fail("cannot watch " + path + ": " + std::strerror(errno));
  }
  return watch;
}

bool ReadyFileWritten(int watch, const std::string& path) {
  alignas(inotify_event) char events[4096];
  while (read(watch, events, sizeof events) > 0) {
  }
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && status.st_size > 0;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (std::filesystem::path(argv[0]).filename() != "measure_child") RunAsHelper(argv);
  const Options options = ParseOptions(argc, argv);
  std::filesystem::path stand_in;
  if (!options.helper.empty()) stand_in = InstallHelperStandIn(options.helper);
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) Fail("cannot become a subreaper");
  const int watch = options.ready_file.empty() ? -1 : WatchReadyFile(options.ready_file);
  int ready_pipe[2] = {-1, -1};
  if (options.ready_pipe) {
    if (pipe2(ready_pipe, O_CLOEXEC) != 0) Fail("cannot make a pipe");
    // The child's end must outlive exec: a copy without close-on-exec.
    const int inherited = fcntl(ready_pipe[1], F_DUPFD, 3);
    setenv(kReadyFdVariable, std::to_string(inherited).c_str(), 1);
    close(ready_pipe[1]);
    ready_pipe[1] = inherited;
  }

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) Fail(std::string("cannot fork: ") + std::strerror(errno));
  if (child == 0) {
    execvp(options.command[0], options.command.data());
    std::fprintf(stderr, "measure_child: cannot run %s: %s\n", options.command[0],
                 std::strerror(errno));
    _exit(127);
  }
  if (ready_pipe[1] >= 0) close(ready_pipe[1]);
  const int child_fd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (child_fd < 0) Fail(std::string("cannot watch the child: ") + std::strerror(errno));

  double ready_seconds = -1;
  const int ready_fd = watch >= 0 ? watch : ready_pipe[0];
  bool watching = ready_fd >= 0;
  for (bool exited = false; !exited;) {
    pollfd fds[2] = {{child_fd, POLLIN, 0}, {ready_fd, POLLIN, 0}};
    if (poll(fds, watching ? 2 : 1, -1) < 0 && errno != EINTR) Fail("cannot wait for the child");
    if (watching && (fds[1].revents & (POLLIN | POLLHUP))) {
      char byte = 0;
      const bool ready = watch >= 0 ? ReadyFileWritten(watch, options.ready_file)
                                    : read(ready_pipe[0], &byte, 1) == 1;
      if (ready) {
        ready_seconds = SecondsSince(start);
        if (options.end_at_ready) kill(child, SIGTERM);
      }
      // The pipe closed unwritten: no picture came.
      watching = !ready && watch >= 0;
    }
    exited = fds[0].revents & POLLIN;
  }

  int status = 0;
  rusage counted{};
  if (wait4(child, &status, 0, &counted) != child) Fail("cannot collect the child");
  const double wall_seconds = SecondsSince(start);
  const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  Usage program, helpers;
  Add(program, counted);
  // Whatever was re-parented here: the helpers the child started, already ended.
  while (wait4(-1, nullptr, 0, &counted) > 0) Add(helpers, counted);
  if (!stand_in.empty()) std::filesystem::remove_all(stand_in);

  std::printf(
      "{\"exit\": %d, \"wall_seconds\": %.6f, \"ready_seconds\": %.6f, \"user_seconds\": %.4f, "
      "\"system_seconds\": %.4f, \"peak_kib\": %ld, \"helper_processes\": %d, "
      "\"helper_user_seconds\": %.4f, \"helper_system_seconds\": %.4f, "
      "\"helper_peak_kib\": %ld}\n",
      exit_code, wall_seconds, ready_seconds, program.user_seconds, program.system_seconds,
      program.peak_kib, helpers.processes, helpers.user_seconds, helpers.system_seconds,
      helpers.peak_kib);
}

// Start-up of the window: the time from exec of the program to the first picture the X server
// shows in its window (the credits page's first lit pixel on the row of its grey line), over
// several starts, as the median and the spread.
// Usage: first_picture_probe RUNS PROGRAM [ARGUMENTS...]   (on a display with no window manager)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGiveUpMilliseconds = 5000;
// Row 16 of the 25 text rows, the light grey line, at its middle: 248 of 400 pixel rows.
constexpr double kGreyLineHeight = 248.0 / 400.0;

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<Window> WaitForMappedWindow(Display* display, Clock::time_point start) {
  while (MillisecondsSince(start) < kGiveUpMilliseconds) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return event.xmap.window;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 10);
  }
  return std::nullopt;
}

bool ShowsAPicture(Display* display, Window window) {
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) return false;
  const int row = static_cast<int>(height * kGreyLineHeight);
  XImage* image = XGetImage(display, window, 0, row, width, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (unsigned column = 0; column < width && !lit; ++column) {
    lit = (XGetPixel(image, static_cast<int>(column), 0) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return lit;
}

std::optional<double> TimeOneStart(Display* display, char** program) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    execv(program[0], program);
    _exit(127);
  }
  std::optional<double> milliseconds;
  if (const std::optional<Window> window = WaitForMappedWindow(display, start)) {
    while (MillisecondsSince(start) < kGiveUpMilliseconds) {
      if (ShowsAPicture(display, *window)) {
        milliseconds = MillisecondsSince(start);
        break;
      }
      usleep(200);
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XSync(display, True);  // the events of this run's window go with it
  return milliseconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: first_picture_probe RUNS PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_picture_probe: no X display; run it under xvfb-run\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  std::vector<double> times;
  for (int run = 0; run < std::atoi(argv[1]); ++run) {
    const std::optional<double> milliseconds = TimeOneStart(display, argv + 2);
    if (!milliseconds) {
      std::fprintf(stderr, "first_picture_probe: no picture within %d ms\n", kGiveUpMilliseconds);
      return 1;
    }
    times.push_back(*milliseconds);
  }
  std::sort(times.begin(), times.end());
  std::printf("exec to first picture: median %.1f ms, %.1f to %.1f ms over %zu starts\n",
              times[times.size() / 2], times.front(), times.back(), times.size());
  return 0;
}

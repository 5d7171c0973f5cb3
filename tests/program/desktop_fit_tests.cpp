// The program's window on a desktop of its own (a private Xvfb, with and without a window
// manager): it fits the screen with its frame, full screen covers the screen, and leaving full
// screen gives the window back as it was. Screenshots of each step go to the tests' output.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/private_x_server.h"
#include "tests/support/scratch_directory.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = VGASHOW_PROGRAM;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;
constexpr int kWaitSeconds = 20;

std::string Output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  return text;
}

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  // The window manager's frame around the client area.
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Geometry&) const = default;
};

// An X server of the tests' own, optionally with openbox managing its windows.
class PrivateDesktop {
 public:
  bool Start(bool window_manager) {
    const std::string screen =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    if (!server_.Start(screen)) return false;
    if (!window_manager) return true;
    // Openbox names itself on the root window before it has finished starting; a window mapped
    // in between may never be managed. Its start-up command runs once it has.
    const std::string ready = scratch_.File("openbox-ready");
    if (!manager_.Start({"openbox", "--sm-disable", "--startup", "touch " + ready},
                        support::Environment{{"DISPLAY", display()}})) {
      return false;
    }
    return WaitFor([&] { return fs::exists(ready); });
  }

  ~PrivateDesktop() {
    manager_.Signal(SIGTERM);
    manager_.Wait(kWaitSeconds);
  }

  const std::string& display() const { return server_.display(); }

  std::string Xprop(const std::string& arguments) const {
    return "DISPLAY=" + display() + " xprop " + arguments + " 2>/dev/null";
  }
  std::string Command(const std::string& tool_and_arguments) const {
    return "DISPLAY=" + display() + " " + tool_and_arguments + " 2>/dev/null";
  }

  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  support::PrivateXServer server_;
  support::ScratchDirectory scratch_;
  support::ChildProcess manager_;
};

class DesktopFitTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"}) {
      if (!Have(tool)) GTEST_SKIP() << tool << " is missing (scripts/install-deps installs it)";
    }
    ASSERT_TRUE(desktop_.Start(GetParam())) << "Xvfb did not start";
    screenshots_ = fs::path(VGASHOW_TEST_OUTPUT) / (GetParam() ? "openbox" : "no-window-manager");
    fs::create_directories(screenshots_);
  }

  bool StartProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kProgram);
    arguments.push_back("--no-sound");
    if (!program_.Start(arguments, support::Environment{{"DISPLAY", desktop_.display()}}))
      return false;
    return PrivateDesktop::WaitFor([&] {
      window_ = Output(desktop_.Command("xdotool search --name '^vgashow'"));
      return !window_.empty();
    });
  }

  std::optional<Geometry> WindowGeometry() const {
    const std::string id = window_.substr(0, window_.find('\n'));
    const std::string info = Output(desktop_.Command("xwininfo -id " + id));
    Geometry geometry;
    const auto field = [&](const char* name, int& value) {
      const size_t at = info.find(name);
      return at != std::string::npos &&
             std::sscanf(info.c_str() + at + std::strlen(name), "%d", &value) == 1;
    };
    if (!field("Absolute upper-left X:", geometry.x) ||
        !field("Absolute upper-left Y:", geometry.y) || !field("Width:", geometry.width) ||
        !field("Height:", geometry.height)) {
      return std::nullopt;
    }
    const std::string extents = Output(desktop_.Xprop("-id " + id + " _NET_FRAME_EXTENTS"));
    const size_t equals = extents.find('=');
    if (equals != std::string::npos) {
      std::sscanf(extents.c_str() + equals + 1, "%d, %d, %d, %d", &geometry.left, &geometry.right,
                  &geometry.top, &geometry.bottom);
    }
    return geometry;
  }

  // The geometry once it has stayed the same for a moment and `wanted` accepts it.
  std::optional<Geometry> SettledGeometry(
      const std::function<bool(const Geometry&)>& wanted) const {
    std::optional<Geometry> last;
    std::optional<Geometry> settled;
    PrivateDesktop::WaitFor([&] {
      const std::optional<Geometry> now = WindowGeometry();
      if (now && last && *now == *last && wanted(*now)) settled = now;
      last = now;
      return settled.has_value();
    });
    return settled;
  }

  void Screenshot(const std::string& name) const {
    std::system(
        desktop_.Command("import -window root '" + (screenshots_ / name).string() + "'").c_str());
  }

  void PressKey(const std::string& key) const {
    const std::string id = window_.substr(0, window_.find('\n'));
    std::system(desktop_.Command("xdotool windowfocus " + id + " key " + key).c_str());
  }

  void EndProgram() {
    program_.Signal(SIGTERM);
    const support::ChildEnd end = program_.Wait(kWaitSeconds);
    EXPECT_EQ(end.code, 255) << end.Output();
  }

  static bool FitsTheScreen(const Geometry& g) {
    return g.x - g.left >= 0 && g.y - g.top >= 0 && g.x + g.width + g.right <= kScreenWidth &&
           g.y + g.height + g.bottom <= kScreenHeight;
  }
  static bool CoversTheScreen(const Geometry& g) {
    return g.x == 0 && g.y == 0 && g.width == kScreenWidth && g.height == kScreenHeight;
  }

  PrivateDesktop desktop_;
  support::ChildProcess program_;
  std::string window_;
  fs::path screenshots_;
};

// At 5 x the picture is 1600 x 1200, as tall as the screen: with a frame only 4 x fits.
TEST_P(DesktopFitTest, WindowFitsWithItsFrameAndFullScreenComesBackToIt) {
  ASSERT_TRUE(StartProgram({}));
  const std::optional<Geometry> windowed =
      SettledGeometry([](const Geometry& g) { return g.width > 0; });
  ASSERT_TRUE(windowed);
  Screenshot("1-window.png");
  EXPECT_TRUE(FitsTheScreen(*windowed))
      << windowed->x << "," << windowed->y << " " << windowed->width << "x" << windowed->height;
  EXPECT_EQ(windowed->width * 3, windowed->height * 4);
  const bool framed = windowed->top + windowed->bottom > 0;
  EXPECT_EQ(framed, GetParam());
  EXPECT_EQ(windowed->width, framed ? 1280 : 1600);

  PressKey("F11");
  EXPECT_TRUE(SettledGeometry(CoversTheScreen)) << "full screen";
  Screenshot("2-full-screen.png");
  PressKey("F11");
  // The key takes a moment to arrive, and the window is given its size and its place one
  // after the other: only the whole of the old geometry shows it is back.
  const std::optional<Geometry> back = SettledGeometry([&](const Geometry& g) {
    return g.x == windowed->x && g.y == windowed->y && g.width == windowed->width &&
           g.height == windowed->height;
  });
  Screenshot("3-window-again.png");
  const std::optional<Geometry> now = WindowGeometry();
  EXPECT_TRUE(back) << "the window is at " << (now ? now->x : -1) << "," << (now ? now->y : -1)
                    << " " << (now ? now->width : -1) << "x" << (now ? now->height : -1);
  EndProgram();
}

TEST_P(DesktopFitTest, StartedInFullScreenLeavesItForAWindowThatFits) {
  ASSERT_TRUE(StartProgram({"--fullscreen"}));
  EXPECT_TRUE(SettledGeometry(CoversTheScreen));
  Screenshot("4-started-full-screen.png");
  PressKey("F11");
  const std::optional<Geometry> windowed =
      SettledGeometry([](const Geometry& g) { return !CoversTheScreen(g); });
  ASSERT_TRUE(windowed);
  Screenshot("5-left-full-screen.png");
  EXPECT_TRUE(FitsTheScreen(*windowed));
  EXPECT_EQ(windowed->width * 3, windowed->height * 4);
  EndProgram();
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopFitTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

}  // namespace
}  // namespace frontends

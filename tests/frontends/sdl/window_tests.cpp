// The window front end on a real X server (Xvfb under CTest): what it shows, the keys it queues,
// the clock it drives and how it ends.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/host_environment.h"
#include "frontends/sdl/screen_message.h"
#include "frontends/sdl/screenshot.h"
#include "frontends/sdl/sdl_front_end.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/bios_timer.h"
#include "pc/services/dos_clock.h"
#include "pc/services/keyboard.h"
#include "pc/services/process.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "pc/text_renderer.h"
#include "tests/support/png_reading.h"
#include "tests/support/powered_machine.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/sdl_key_event.h"
#include "tests/support/window_capture.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;

using support::CaptureWindow;
using support::HaveXDisplay;
using support::KeyDown;
using support::NewestSdlWindow;
using support::PngPicture;

// Gives each test a powered machine with a real window. A test calls Start, drives the machine
// through pc calls or pushed SDL events, and reads the window back with Capture to compare it
// pixel by pixel with a picture worked out from the machine's own state.
class WindowTest : public testing::Test {
 protected:
  // Skipping here also skips the test body, but TearDown still runs.
  void SetUp() override {
    if (!HaveXDisplay()) GTEST_SKIP() << "no X display (the tests run under xvfb-run)";
    // The software renderer presents synchronously, so a capture right after shows the frame;
    // straight to the X server, it loads no GL library.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }

  // front_end_ is null if the test was skipped or has already released it. Otherwise the machine
  // lets go of the pointer before the object is destroyed.
  void TearDown() override {
    if (front_end_) pc::SetFrontEnd(nullptr);
    front_end_.reset();
  }

  // Environment variables that choose a renderer or audio driver must be set before this call. A
  // failed assertion here returns only from Start, not from the test that called it.
  void Start(WindowOptions window, pc::MachineOptions machine = Silent(),
             const RunOptions& run = {}) {
    // The machine comes first because the front end is created on it.
    machine_ = &support::PowerOn(machine);
    window.environment = app::WindowEnvironmentFromHost();
    // The window gets its sound settings from the machine's options, so that the two agree on the
    // rate and on who pulls the sound.
    window.sound_rate_hz = machine.sound_rate_hz;
    window.sound_pulled_by_device = machine.sound_pulled_by_device;
    std::string error;
    front_end_ = CreateSdlFrontEnd(*machine_, window, run, error);
    ASSERT_NE(front_end_, nullptr) << error;
    pc::SetFrontEnd(front_end_.get());
  }

  // A scale of 5 gives a window of 1600 x 1200 in the monitor's shape, or 1600 x 1000 with square
  // pixels.
  static WindowOptions Window(int scale, bool square_pixels = false) {
    WindowOptions window;
    window.scale = scale;
    window.square_pixels = square_pixels;
    return window;
  }

  static pc::MachineOptions Silent() {
    pc::MachineOptions machine;
    machine.sound = false;
    return machine;
  }

  static SDL_Window* TheWindow() { return NewestSdlWindow(); }

  // ASSERT macros need a void function, so a failed capture is only noted here and the picture is
  // still returned. That is why callers check its size before they read pixels.
  PngPicture Capture() {
    PngPicture image;
    EXPECT_TRUE(CaptureWindow(TheWindow(), directory_.File("window.png"), image));
    return image;
  }

  // Fills the screen with a pattern in which neighbouring pixels differ, so that a shifted or
  // wrongly scaled picture shows up as mismatches.
  static void ShowGraphicsPattern() {
    pc::SetVideoMode(pc::kGraphicsMode);
    uint8_t palette[256 * 3];
    // Palette components run from 0 to 63. Red and blue add up to 63 in each entry, so none is
    // black; BlackRows and ExpectMessage can therefore tell the picture from its border.
    for (int i = 0; i < 256; ++i) {
      palette[3 * i] = static_cast<uint8_t>(i % 64);
      palette[3 * i + 1] = static_cast<uint8_t>((i * 7) % 64);
      palette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
    }
    pc::SetPaletteBlock(0, 256, palette);
    uint8_t* pixels = pc::VideoMemory();
    // The colour index grows by 3 to the right and by 5 downwards, wrapping at 256: pixel (1, 0)
    // has index 3 and pixel (0, 1) has index 5.
    for (int y = 0; y < pc::kScreenHeight; ++y) {
      for (int x = 0; x < pc::kScreenWidth; ++x)
        pixels[y * pc::kScreenWidth + x] = (x * 3 + y * 5) & 0xFF;
    }
    pc::FrameCompleted();
  }

  // Counts the window pixels of the picture at (left, top) that differ from `source`
  // enlarged by whole multiples.
  static int WholeMultipleMismatches(const PngPicture& window, const uint8_t* source_rgb, int width,
                                     int height, int left, int top, int scale_x, int scale_y) {
    int mismatches = 0;
    for (int y = 0; y < height * scale_y; ++y) {
      for (int x = 0; x < width * scale_x; ++x) {
        // Integer division maps a window pixel back to its source. At 5 x 6, window pixel (7, 13)
        // comes from source pixel (1, 2), which starts at byte (2 * 320 + 1) * 3 = 1923.
        const uint8_t* want = source_rgb + ((y / scale_y) * width + x / scale_x) * 3;
        const uint8_t* got = window.Pixel(left + x, top + y);
        if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2]) ++mismatches;
      }
    }
    return mismatches;
  }

  // Reads video memory and palette as they are now, so it must be called before the program paints
  // again after the capture.
  static std::vector<uint8_t> GraphicsAsRgb() {
    std::vector<uint8_t> rgb(pc::kVideoMemoryBytes * 3);
    const uint8_t* dac = pc::DacPalette();
    for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
      for (int c = 0; c < 3; ++c)
        rgb[3 * i + c] = pc::WidenDacValue(dac[3 * pc::VideoMemory()[i] + c]);
    }
    return rgb;
  }

  static bool BlackRows(const PngPicture& image, int first, int count) {
    for (int y = first; y < first + count; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.Pixel(x, y);
        if (p[0] || p[1] || p[2]) return false;
      }
    }
    return true;
  }

  support::ScratchDirectory directory_;
  std::unique_ptr<pc::FrontEnd> front_end_;
  // Not owned. Start sets it, and it is null until then.
  pc::Machine* machine_ = nullptr;
};

TEST_F(WindowTest, GraphicsModeShowsWholeVgaPixelsInTheMonitorShape) {
  Start(Window(5));
  ShowGraphicsPattern();
  const PngPicture window = Capture();
  // 320 x 5 by 200 x 6: pixels a little taller than wide give the 4:3 picture.
  ASSERT_EQ(window.width, 1600);
  ASSERT_EQ(window.height, 1200);
  EXPECT_EQ(WholeMultipleMismatches(window, GraphicsAsRgb().data(), pc::kScreenWidth,
                                    pc::kScreenHeight, 0, 0, 5, 6),
            0);
}

TEST_F(WindowTest, ResizedWindowKeepsThePictureCentredWithBlackBorders) {
  Start(Window(5));
  SDL_SetWindowSize(TheWindow(), 1600, 1400);
  front_end_->KeyPolled();  // takes in the resize
  ShowGraphicsPattern();
  const PngPicture window = Capture();
  ASSERT_EQ(window.height, 1400);
  // The picture stays 1200 high in a window of 1400, which leaves 100 black rows above it and 100
  // below.
  EXPECT_TRUE(BlackRows(window, 0, 100));
  EXPECT_TRUE(BlackRows(window, 1300, 100));
  EXPECT_EQ(WholeMultipleMismatches(window, GraphicsAsRgb().data(), pc::kScreenWidth,
                                    pc::kScreenHeight, 0, 100, 5, 6),
            0);
}

// The parameter is the name of the SDL render driver.
class WindowRendererTest : public WindowTest, public testing::WithParamInterface<const char*> {};

// Only the rows that changed are drawn again; the window must still show the whole new frame.
TEST_P(WindowRendererTest, ChangedRowsShowWithTheRestAsBefore) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa keeps allocations in a driver it unloads at exit, where the leak checker cannot name it.
  if (std::string(GetParam()) == "opengl") GTEST_SKIP() << "OpenGL is not run under ASan";
#endif
  // Replaces the software driver chosen by SetUp, which sets it again before the next test. It has
  // to come before Start creates the window.
  setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  Start(Window(5));
  ShowGraphicsPattern();
  uint8_t* pixels = pc::VideoMemory();
  const auto paint_rows = [&](int first, int count, uint8_t colour) {
    std::memset(pixels + first * pc::kScreenWidth, colour,
                static_cast<size_t>(count) * pc::kScreenWidth);
  };
  // Two bands for each frame; a count of 0 paints nothing. The first frame changes rows 40 to 59
  // and the last row, far apart, the second the top row and the third a thin band in the middle.
  // Earlier bands stay painted, so each capture also checks that they are still shown.
  const struct {
    int first;
    int count;
  } changes[][2] = {{{40, 20}, {199, 1}}, {{0, 1}, {0, 0}}, {{120, 3}, {0, 0}}};
  for (const auto& frame : changes) {
    for (const auto& band : frame) paint_rows(band.first, band.count, 200);
    pc::FrameCompleted();
    const PngPicture window = Capture();
    ASSERT_EQ(window.width, 1600);
    EXPECT_EQ(WholeMultipleMismatches(window, GraphicsAsRgb().data(), pc::kScreenWidth,
                                      pc::kScreenHeight, 0, 0, 5, 6),
              0)
        << "after painting from row " << frame[0].first;
  }
}

// Takes the event by value so that the result of KeyDown can be passed directly; SDL copies it
// into its own queue.
void Push(SDL_Event event) {
  SDL_PushEvent(&event);
}

// The window's line over `shown`, where it differs from `plain`: exactly `text` as DrawMessage
// draws it, a character's width in from the picture's top left corner.
void ExpectMessage(const PngPicture& plain, const PngPicture& shown, std::string_view text) {
  ASSERT_EQ(shown.width, plain.width);
  ASSERT_EQ(shown.height, plain.height);
  // The box of changed pixels starts inside out. If nothing differs, right stays at -1 and the
  // check after the loops reports that no line was drawn.
  int left = shown.width, top = shown.height, right = -1, bottom = -1;
  int picture_left = shown.width, picture_top = shown.height;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const uint8_t* was = plain.Pixel(x, y);
      // The picture's corner is the smallest x and y of a pixel that is not black, which leaves
      // out any border. This relies on a pattern without black.
      if (was[0] || was[1] || was[2]) {
        picture_left = std::min(picture_left, x);
        picture_top = std::min(picture_top, y);
      }
      if (std::memcmp(was, shown.Pixel(x, y), 3) == 0) continue;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no line over the picture for \"" << text << "\"";
  // Eight columns a character and 16 more for the margins. "Volume 120%" has 11 characters and so
  // 104 columns; a box 208 pixels wide means scale 2.
  const int columns = static_cast<int>(text.size()) * 8 + 16;
  const int scale = (right - left + 1) / columns;
  ASSERT_GE(scale, 1);
  const MessagePicture message = DrawMessage(text, scale);
  // The division above drops any remainder, so the exact size is checked before the pixels are
  // compared.
  ASSERT_EQ(right - left + 1, message.width) << text;
  ASSERT_EQ(bottom - top + 1, message.height) << text;
  EXPECT_EQ(left, picture_left + 8 * scale);
  EXPECT_EQ(top, picture_top + 8 * scale);
  int mismatches = 0;
  for (int y = 0; y < message.height; ++y) {
    for (int x = 0; x < message.width; ++x) {
      // Each value holds red in bits 16 to 23, green in bits 8 to 15 and blue in the low byte; the
      // top byte is not compared.
      const uint32_t want = message.argb[static_cast<size_t>(y) * message.width + x];
      const uint8_t* got = shown.Pixel(left + x, top + y);
      mismatches +=
          got[0] != (want >> 16 & 0xFF) || got[1] != (want >> 8 & 0xFF) || got[2] != (want & 0xFF);
    }
  }
  EXPECT_EQ(mismatches, 0) << text;
}

// Full screen hides the title: the window says over its picture what its keys did, for a
// moment, and that the show is paused for as long as it is; never in the show's own frame.
TEST_P(WindowRendererTest, FullScreenSaysOverThePictureWhatTheWindowKeysDid) {
#if defined(__SANITIZE_ADDRESS__)
  if (std::string(GetParam()) == "opengl") GTEST_SKIP() << "OpenGL is not run under ASan";
#endif
  setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  WindowOptions window = Window(1);
  window.fullscreen = true;
  Start(window);
  ShowGraphicsPattern();
  // A copy of the show's own frame, to prove later that the messages were drawn only in the window
  // and not in video memory.
  const std::vector<uint8_t> frame(pc::VideoMemory(), pc::VideoMemory() + pc::kVideoMemoryBytes);
  const PngPicture plain = Capture();

  // The pause holds the program inside the frame; the window is looked at meanwhile. It says
  // "Paused" over the volume's line, which was newer.
  PngPicture paused;
  // Both keys are taken in by the one FrameCompleted below, volume first, so the pause message has
  // a newer line to replace.
  Push(KeyDown(SDL_SCANCODE_KP_PLUS));
  Push(KeyDown(SDL_SCANCODE_P));
  // FrameCompleted does not return while the show is paused, so a second thread has to look at the
  // window and then end the pause.
  std::thread resumer([&] {
    // Through the X server alone: the window's own thread is using SDL meanwhile. A slow
    // build may take a while to pause and draw.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (
        std::chrono::steady_clock::now() < deadline &&
        !(support::CaptureWindowTitled("vgashow (paused)", directory_.File("paused.png"), paused) &&
          paused.rgb != plain.rgb)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Pushed even if the deadline passed without a picture, so that the test fails instead of
    // hanging in the pause.
    Push(KeyDown(SDL_SCANCODE_P));
  });
  pc::FrameCompleted();
  // The thread writes to the paused picture, so it is read only after the join.
  resumer.join();
  ExpectMessage(plain, paused, ScreenMessages::kPaused);
  pc::FrameCompleted();
  EXPECT_EQ(Capture().rgb, plain.rgb) << "a line left after the pause";

  // The second press of this key in the test. Each adds 10 to the starting 100, hence 120.
  Push(KeyDown(SDL_SCANCODE_KP_PLUS));
  pc::FrameCompleted();
  ExpectMessage(plain, Capture(), "Volume 120%");
  Push(KeyDown(SDL_SCANCODE_ESCAPE));  // taken during an effect: the screen is in mode 13h
  pc::FrameCompleted();
  ExpectMessage(plain, Capture(), "Esc: the show ends after this effect");
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), pc::VideoMemory())) << "in the show's frame";

  // The message was put up before this sleep began, so its time is over when the next frame is
  // drawn.
  std::this_thread::sleep_for(ScreenMessages::kShownFor);
  pc::FrameCompleted();
  EXPECT_EQ(Capture().rgb, plain.rgb) << "the line outstayed its moment";

  // Out of full screen the title says it, and the picture stays the show's alone.
  Push(KeyDown(SDL_SCANCODE_F11));
  pc::FrameCompleted();
  // The smaller window needs a new reference picture; the full screen one has another size.
  const PngPicture windowed = Capture();
  ASSERT_LT(windowed.width, plain.width);
  Push(KeyDown(SDL_SCANCODE_KP_PLUS));
  pc::FrameCompleted();
  EXPECT_EQ(Capture().rgb, windowed.rgb) << "a line over the window's picture";
}

// Each WindowRendererTest runs once with either driver.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowRendererTest, testing::Values("software", "opengl"));

TEST_F(WindowTest, SquarePixelsShowTheTextScreenAtWholeMultiples) {
  Start(Window(5, true));
  pc::SetCursorShape(0x20, 0x20);
  pc::SetTextColor(14);
  pc::SetTextBackground(1);
  pc::WriteText("vgashow in a window");
  pc::FrameCompleted();
  const PngPicture window = Capture();
  ASSERT_EQ(window.width, 1600);
  // With square pixels the window is 320 x 5 by 200 x 5.
  ASSERT_EQ(window.height, 1000);
  std::vector<uint8_t> text(pc::kTextPixelWidth * pc::kTextPixelHeight * 3);
  pc::RenderTextScreen(pc::CurrentTextScreen(), 0, text.data());
  // The 720 x 400 text picture doubled is 1440 x 800, which leaves 80 columns at each side and 100
  // rows above and below. Three times would not fit.
  EXPECT_EQ(WholeMultipleMismatches(window, text.data(), pc::kTextPixelWidth, pc::kTextPixelHeight,
                                    80, 100, 2, 2),
            0);
  EXPECT_TRUE(BlackRows(window, 0, 100));
}

TEST_F(WindowTest, TextScreenInTheMonitorShapeIsSharpAwayFromPixelEdges) {
  Start(Window(5));
  pc::SetCursorShape(0x20, 0x20);
  pc::SetTextColor(15);
  for (int row = 0; row < 20; ++row)
    pc::WriteLine("The quick brown fox jumps over the lazy dog 0123456789");
  pc::FrameCompleted();
  const PngPicture window = Capture();
  ASSERT_EQ(window.width, 1600);
  ASSERT_EQ(window.height, 1200);
  std::vector<uint8_t> text(pc::kTextPixelWidth * pc::kTextPixelHeight * 3);
  pc::RenderTextScreen(pc::CurrentTextScreen(), 0, text.data());
  // Each window pixel whose centre lies well inside one text pixel shows that pixel exactly.
  int inside = 0;
  int exact = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      // Maps the centre of the window pixel into the text picture, where a text pixel is 2.22
      // window pixels wide and 3 high. Column 0 falls at 0.225, too near an edge, and is passed
      // over; column 1 falls at 0.675 and is compared.
      const double source_x = (x + 0.5) * pc::kTextPixelWidth / window.width;
      const double source_y = (y + 0.5) * pc::kTextPixelHeight / window.height;
      const double fraction_x = source_x - static_cast<int>(source_x);
      const double fraction_y = source_y - static_cast<int>(source_y);
      if (fraction_x < 0.3 || fraction_x > 0.7 || fraction_y < 0.3 || fraction_y > 0.7) continue;
      ++inside;
      const uint8_t* want =
          &text[(static_cast<int>(source_y) * pc::kTextPixelWidth + static_cast<int>(source_x)) *
                3];
      const uint8_t* got = window.Pixel(x, y);
      if (want[0] == got[0] && want[1] == got[1] && want[2] == got[2]) ++exact;
    }
  }
  // Without this, a loop that compared nothing would pass as 0 equal to 0.
  EXPECT_GT(inside, 0);
  EXPECT_EQ(exact, inside);
}

TEST_F(WindowTest, KeyPressesReachTheBiosQueue) {
  Start({});
  // Four presses give four codes: Esc and A one each, the up arrow two, and Shift alone none.
  for (SDL_Event event : {KeyDown(SDL_SCANCODE_ESCAPE), KeyDown(SDL_SCANCODE_A, KMOD_LSHIFT),
                          KeyDown(SDL_SCANCODE_UP), KeyDown(SDL_SCANCODE_LSHIFT)}) {
    SDL_PushEvent(&event);
  }
  EXPECT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKeyCode(), 27);
  EXPECT_EQ(pc::ReadKeyCode(), 'A');
  EXPECT_EQ(pc::ReadKeyCode(), 0);
  EXPECT_EQ(pc::ReadKeyCode(), 0x48);
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST_F(WindowTest, WindowKeysAreNotTyped) {
  Start(Window(1));
  // Screenshots are written to the current directory, so the test moves to its scratch directory
  // while the keys are handled.
  const fs::path before = fs::current_path();
  fs::current_path(directory_.path());
  for (SDL_Event event : {KeyDown(SDL_SCANCODE_F12), KeyDown(SDL_SCANCODE_F11),
                          KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT), KeyDown(SDL_SCANCODE_F11)}) {
    SDL_PushEvent(&event);
  }
  // The result is kept and checked later, so that the directory is restored first. The working
  // directory belongs to the whole process, and later tests would inherit it.
  const bool key_waiting = pc::KeyWaiting();
  fs::current_path(before);
  EXPECT_FALSE(key_waiting);
  int screenshots = 0;
  for (const auto& entry : fs::directory_iterator(directory_.path())) {
    if (entry.path().filename().string().starts_with("vgashow-")) ++screenshots;
  }
  // The single F12 press writes both files; the full screen keys write none.
  EXPECT_EQ(screenshots, 2) << "the screen as captured and as shown";
}

// Most viewers ignore a PNG's pixel shape: beside the raw screen, the screen as the window
// shows it, 4:3, each VGA pixel 5 x 6.
TEST_F(WindowTest, F12SavesTheScreenRawAndAsShown) {
  Start(Window(1));
  ShowGraphicsPattern();
  const fs::path before = fs::current_path();
  fs::current_path(directory_.path());
  SDL_Event f12 = KeyDown(SDL_SCANCODE_F12);
  SDL_PushEvent(&f12);
  // The window's events are taken in at a key poll 2 ms after the last look.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  pc::KeyWaiting();
  fs::current_path(before);
  std::string raw_name;
  for (const auto& entry : fs::directory_iterator(directory_.path())) {
    const std::string name = entry.path().filename().string();
    // A directory is listed in no fixed order, so the raw picture is recognised by its lack of the
    // "-shown.png" ending.
    if (name.starts_with("vgashow-") && !name.ends_with("-shown.png")) raw_name = name;
  }
  ASSERT_FALSE(raw_name.empty());
  const PngPicture raw = support::ReadPng(directory_.File(raw_name));
  const PngPicture shown = support::ReadPng(directory_.File(ShownScreenshotFileName(raw_name)));
  ASSERT_TRUE(raw.read && shown.read);
  EXPECT_EQ(raw.width, 320);
  EXPECT_EQ(raw.height, 200);
  ASSERT_EQ(shown.width, 1600);
  ASSERT_EQ(shown.height, 1200);
  // The shown picture already has its shape in its pixel count, so it carries no separate pixel
  // shape.
  EXPECT_FALSE(shown.has_phys);
  // Sampled to save time. Steps of 7 and 3 share no factor with the pixel size of 6 and 5, so the
  // samples fall on different places within the enlarged pixels, edges included.
  for (int y = 0; y < 1200; y += 7) {
    for (int x = 0; x < 1600; x += 3) {
      ASSERT_EQ(std::memcmp(shown.Pixel(x, y), raw.Pixel(x / 5, y / 6), 3), 0)
          << "at " << x << ", " << y;
    }
  }
}

TEST_F(WindowTest, ScriptedKeysAreTypedAfterTheirFrameAndAnswerWaits) {
  RunOptions run;
  // No pacing, so the frames complete without waiting.
  run.frames_per_second = 0;
  // Frames count from 1: nothing is waiting after the first, and both keys arrive in this order
  // after the second.
  run.keys.at_frames = {{2, {27, 0x01}}, {2, {'x', 0x2D}}};
  run.keys.at_waits = {{' ', 0x39}};
  Start({}, Silent(), run);
  pc::SetVideoMode(pc::kGraphicsMode);
  pc::FrameCompleted();
  EXPECT_FALSE(pc::KeyWaiting());
  pc::FrameCompleted();
  EXPECT_EQ(pc::ReadKeyCode(), 27);
  EXPECT_EQ(pc::ReadKeyCode(), 'x');
  EXPECT_EQ(pc::ReadKeyCode(), ' ');  // the wait, answered by the script
}

TEST_F(WindowTest, SilentMachineClockFollowsTheWallClock) {
  Start({});
  const pc::Cycles before = pc::MachineNow();
  pc::WaitMilliseconds(100);
  // A tenth of a second is 119318 cycles. Only the lower bound is checked, since a busy computer
  // may take longer over the wait.
  EXPECT_GE(pc::MachineNow() - before, pc::Cycles{pc::kTimerInputHz} / 10);
}

struct AudioCase {
  const char* driver;
  // Whether the driver opens a device, which the test sees by the sound file it leaves.
  bool device_expected;
};

class WindowAudioTest : public WindowTest, public testing::WithParamInterface<AudioCase> {};

TEST_P(WindowAudioTest, ClockRunsWithAndWithoutAnAudioDevice) {
  const fs::path audio_file = directory_.path() / "audio.raw";
  setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
  // SDL's disk driver writes the sound to this file instead of playing it.
  setenv("SDL_DISKAUDIOFILE", audio_file.c_str(), 1);
  pc::MachineOptions machine;
  // The device asks for the sound here, so with a driver that does not exist the clock has to be
  // moved on by other means.
  machine.sound_pulled_by_device = true;
  Start({}, machine);
  const uint32_t ticks_before = pc::BiosTickCount();
  pc::WaitMilliseconds(300);
  const uint32_t ticks = pc::BiosTickCount() - ticks_before;
  front_end_.reset();  // stops the device and flushes its file
  pc::SetFrontEnd(nullptr);
  // Later tests in the same process would otherwise open the driver chosen here.
  unsetenv("SDL_AUDIODRIVER");
  // 18.2 timer interrupts a second, run by whichever thread moves the sound.
  EXPECT_GE(ticks, 3u);
  EXPECT_EQ(fs::exists(audio_file) && fs::file_size(audio_file) > 0, GetParam().device_expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowAudioTest,
                         testing::Values(AudioCase{"disk", true},
                                         AudioCase{"no-such-driver", false}),
                         [](const testing::TestParamInfo<AudioCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the name
                           // is made from the flag and not from "no-such-driver".
                           return std::string(info.param.device_expected ? "Disk" : "NoDevice");
                         });

// Closing the window is the user's normal way out, as the end of the show; a signal is not.
TEST_F(WindowTest, ClosingTheWindowEndsNormallyAndASignalIsAUserInterrupt) {
  // The child process runs the test program anew instead of going on from a fork, which suits a
  // process where SDL may have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start({});
        support::RunAsProgram(*machine_, [this] {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          front_end_->KeyPolled();
        });
      },
      testing::ExitedWithCode(0), "");
  for (const int signal : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          Start({});
          support::RunAsProgram(*machine_, [this, signal] {
            // The frame completed after the signal gives the program a point at which to act on
            // it.
            std::raise(signal);
            pc::FrameCompleted();
          });
        },
        testing::ExitedWithCode(255), "")
        << "signal " << signal;
  }
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndSuggestsHeadless) {
  const char* display = std::getenv("DISPLAY");
  // Copied, because the pointer from getenv may not be used once the variable is removed.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  // With either of these set, SDL could still find a display or a driver that needs none, and the
  // creation would not fail.
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  WindowOptions window;
  window.environment = app::WindowEnvironmentFromHost();
  std::string error;
  pc::Machine machine(pc::MachineOptions{});
  const std::unique_ptr<pc::FrontEnd> front_end = CreateSdlFrontEnd(machine, window, {}, error);
  // Put back before the checks, so that a failure here does not take the display from later tests.
  // If it was unset or empty, it stays unset.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(front_end, nullptr);
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace frontends

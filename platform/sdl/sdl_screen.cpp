/*
 * Opens an SDL window and draws the machine's current screen in it. Each Show picks the graphics
 * or text source by the video mode, refills that source's texture, places it in the window and
 * presents the result. The placement is kept between frames and worked out again when the source
 * or output size changes, or after a fullscreen switch. A picture that does not fit by whole
 * multiples goes through an enlarged intermediate texture. Show does nothing until Open has made a
 * renderer.
 */
#include "platform/sdl/sdl_screen.h"

#include <cstdlib>
#include <cstring>

#include "platform/png_writer.h"
#include "platform/text_renderer.h"
#include "platform/text_screen_state.h"
#include "platform/vga_state.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int kTextBytesPerPixel = 3;
constexpr int kDacEntries = 256;

// Picks up SDL's last error message, so call it before any cleanup that might replace that
// message, as Open does.
std::string SdlFailure(const char* what) {
  return std::string("vgashow: cannot open a window (") + what + ": " + SDL_GetError() +
         "); use --headless to run without one";
}

PixelSize DesktopSize() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) return {usable.w, usable.h};
  // When SDL cannot tell the usable area of display 0, a desktop twice the size of the graphics
  // screen is assumed.
  return {kScreenWidth * 2, kScreenHeight * 2};
}

// OpenGL drawn by the CPU (Mesa's llvmpipe and softpipe, as on a machine without a GPU or under
// Xvfb) costs several times what SDL's own software renderer does for the same picture.
bool OpenGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Six letters are compared so that both "opengl" and "opengles2" pass; other drivers have no
  // OpenGL name to ask for.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  // The function is fetched at run time, so the program need not link to OpenGL. It answers for
  // the current context, which is why the question comes right after the renderer is made. No
  // function or no name counts as not drawn by the CPU.
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
  if (name == nullptr) return false;
  for (const char* rasterizer : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (std::strstr(name, rasterizer) != nullptr) return true;
  }
  return false;
}

int SoftwareRendererIndex() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
      return i;
    }
  }
  // An index of -1 lets SDL_CreateRenderer choose a driver itself.
  return -1;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Vsync lets a shown frame land between refreshes; the front end's own clock keeps the pace.
  // 35 frames a second on a 60 Hz display still alternate one and two refreshes: a judder no
  // timing can hide, as 70 Hz text and 35 Hz frames had none on the VGA monitor.
  const Uint32 wanted = SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, wanted);
  // Vsync can be given up, but render targets are still asked for, because Place may need a
  // texture to draw into.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  const bool chosen_by_user = asked != nullptr && *asked != '\0';
  // A driver named in SDL_RENDER_DRIVER is kept even if it draws on the CPU. A null renderer is
  // returned as it is, and Open reports it.
  if (renderer == nullptr || chosen_by_user || !OpenGlOnTheCpu(renderer)) return renderer;
  // A window can have only one renderer, so the old one must go before the next is created.
  SDL_DestroyRenderer(renderer);
  // Straight to the X server: a GL-backed window surface would bring the CPU rasterizer back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, SoftwareRendererIndex(), SDL_RENDERER_TARGETTEXTURE);
}

// When the display it was given cannot be reached, SDL falls back to a driver that shows
// nothing, and the program would wait unseen for a key for ever. Asked for by name, such a
// driver is fine.
bool FellBackToAnInvisibleDriver() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string DisplayName() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  // Fits the caller's sentence when neither variable is set: "the display given cannot be
  // reached".
  return "given";
}

}  // namespace

bool SdlScreen::Open(const WindowOptions& options, std::string& error) {
  square_pixels_ = options.square_pixels;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlFailure("no display");
    return false;
  }
  // SDL counts a fallback driver as success, so the check above does not catch this case.
  if (FellBackToAnInvisibleDriver()) {
    error = std::string("vgashow: cannot open a window (the display ") + DisplayName() +
            " cannot be reached); use --headless to run without one";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const PixelSize size = WindowSizeFor(options.scale, options.square_pixels, DesktopSize());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("vgashow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ == nullptr) {
    error = SdlFailure("window");
    Close();
    return false;
  }
  renderer_ = CreateRenderer(window_);
  if (renderer_ != nullptr) {
    // The formats match how the pixels are made: whole 32-bit words for graphics, three separate
    // bytes for text. Both textures are streaming because their contents are replaced as frames
    // are shown.
    graphics_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    text_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                              kTextPixelWidth, kTextPixelHeight);
  }
  if (renderer_ == nullptr || graphics_ == nullptr || text_ == nullptr) {
    error = SdlFailure("renderer");
    Close();
    return false;
  }
  // Nearest sampling keeps pixel edges sharp; any smoothing is left to the prescaled texture.
  SDL_SetTextureScaleMode(graphics_, SDL_ScaleModeNearest);
  SDL_SetTextureScaleMode(text_, SDL_ScaleModeNearest);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  // Keys are taken by their place on the keyboard; an input method would only get in between.
  SDL_StopTextInput();
  text_rgb_.assign(kTextPixelWidth * kTextPixelHeight * kTextBytesPerPixel, 0);
  return true;
}

// Releases in reverse order of creation. Destroying the renderer first would free its textures
// too, and the texture calls would then act on dead handles. The null checks let this run after a
// partly finished Open or a second time.
void SdlScreen::Close() {
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (text_ != nullptr) SDL_DestroyTexture(text_);
  if (graphics_ != nullptr) SDL_DestroyTexture(graphics_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  prescaled_ = text_ = graphics_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  placement_valid_ = false;
}

void SdlScreen::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  // Forces the next Show to work out the placement and the prescaled texture afresh.
  placement_valid_ = false;
}

void SdlScreen::Show(uint32_t refresh) {
  if (renderer_ == nullptr) return;
  PixelSize source;
  // This call also fills in the source size, which Place needs next.
  SDL_Texture* texture = DrawSource(refresh, source);
  Place(source);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black paints the borders around the picture and removes what an earlier placement
  // left there.
  SDL_RenderClear(renderer_);
  CopyToWindow(texture);
  SDL_RenderPresent(renderer_);
}

SDL_Texture* SdlScreen::DrawSource(uint32_t refresh, PixelSize& size) {
  // Every mode other than the graphics mode is shown as the text screen.
  if (CurrentVideoMode() == kGraphicsMode) {
    DrawGraphicsTexture();
    size = {kScreenWidth, kScreenHeight};
    return graphics_;
  }
  DrawTextTexture(refresh);
  size = {kTextPixelWidth, kTextPixelHeight};
  return text_;
}

void SdlScreen::DrawGraphicsTexture() {
  uint32_t colours[kDacEntries];
  const uint8_t* dac = DacPalette();
  for (int i = 0; i < kDacEntries; ++i) {
    // The table is rebuilt for each drawing, so a palette change shows even when no pixel has
    // changed. Opaque alpha fills the top byte: widened values 255, 128 and 0 pack to FFFF8000h.
    colours[i] = 0xFF000000u | uint32_t{WidenDacValue(dac[3 * i])} << 16 |
                 uint32_t{WidenDacValue(dac[3 * i + 1])} << 8 | WidenDacValue(dac[3 * i + 2]);
  }
  void* pixels = nullptr;
  int pitch = 0;
  // If the lock fails, the texture is not refilled and Show carries on with it.
  if (SDL_LockTexture(graphics_, nullptr, &pixels, &pitch) != 0) return;
  const uint8_t* indices = VideoMemory();
  for (int y = 0; y < kScreenHeight; ++y) {
    // Rows are stepped by the pitch in bytes, which may be larger than the pixels of one row.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[indices[y * kScreenWidth + x]];
  }
  SDL_UnlockTexture(graphics_);
}

void SdlScreen::DrawTextTexture(uint32_t refresh) {
  RenderTextScreen(CurrentTextScreen(), refresh, text_rgb_.data());
  // The last argument is the length of a row in bytes: 720 pixels of 3 bytes make 2160.
  SDL_UpdateTexture(text_, nullptr, text_rgb_.data(), kTextPixelWidth * kTextBytesPerPixel);
}

void SdlScreen::Place(PixelSize source) {
  PixelSize drawable;
  // Asks for the output size in real pixels, which can differ from the window size on a
  // high-density display.
  SDL_GetRendererOutputSize(renderer_, &drawable.width, &drawable.height);
  if (placement_valid_ && source.width == placed_source_.width &&
      source.height == placed_source_.height && drawable.width == placed_drawable_.width &&
      drawable.height == placed_drawable_.height) {
    return;
  }
  placement_ = PlaceScreen(source, drawable, square_pixels_);
  placed_source_ = source;
  placed_drawable_ = drawable;
  placement_valid_ = true;
  // The old texture was sized for the old placement. It is dropped before the early return below,
  // since CopyToWindow takes a null texture to mean a direct copy.
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  prescaled_ = nullptr;
  if (placement_.whole_multiples || placement_.width == 0) return;
  // A 320 x 200 source with prescale factors 4 and 5 gets a 1280 x 1000 texture. If it cannot be
  // created, the pointer stays null and the picture is copied directly.
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 source.width * placement_.prescale_x,
                                 source.height * placement_.prescale_y);
  if (prescaled_ != nullptr) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
}

void SdlScreen::CopyToWindow(SDL_Texture* source) {
  const SDL_Rect target{placement_.x, placement_.y, placement_.width, placement_.height};
  if (prescaled_ == nullptr) {
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    return;
  }
  // The first copy enlarges by whole factors with hard edges, and the second fits the result to
  // the window with linear smoothing, so blur stays near pixel borders. The target must return to
  // the window in between, or the second copy would draw the texture into itself.
  SDL_SetRenderTarget(renderer_, prescaled_);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
}

}  // namespace platform

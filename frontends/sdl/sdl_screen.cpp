#include "frontends/sdl/sdl_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontends/sdl/display_loss.h"
#include "frontends/sdl/window_manager.h"
#include "pc/text_renderer.h"

namespace frontends {

namespace {

constexpr int kTextBytesPerPixel = 3;

PixelSize UsableRoom(int display) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0) return {usable.w, usable.h};
  return {pc::kScreenWidth * 2, pc::kScreenHeight * 2};
}

std::string SdlFailure(const char* what) {
  return std::string("vgashow: cannot open a window (") + what + ": " + SDL_GetError() +
         "); use --headless to run without one";
}

// A renderer only when the user names one: the window's own surface needs no OpenGL library
// loaded and probed first, and on a machine without a GPU it is the faster way.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Vsync lets a shown frame land between refreshes; the front end's own clock keeps the pace.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, 0);
}

// When the display it was given cannot be reached, SDL falls back to a driver that shows
// nothing, and the program would wait unseen for a key for ever. Asked for by name, such a
// driver is fine.
bool FellBackToAnInvisibleDriver(const WindowEnvironment& environment) {
  if (!environment.video_driver.empty()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string DisplayName(const WindowEnvironment& environment) {
  if (!environment.display.empty()) return environment.display;
  if (!environment.wayland_display.empty()) return environment.wayland_display;
  return "given";
}

bool TakesPackedColours(const SDL_Surface* surface) {
  return surface != nullptr && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                                surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// Textures in the window's own format are copied without conversion.
Uint32 PictureFormatFor(SDL_Window* window) {
  return SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                    : SDL_PIXELFORMAT_ARGB8888;
}

// The band from the first to the last mode 13h row that differs; empty when none does.
RowBand ChangedRows(const uint8_t* now, const uint8_t* shown) {
  const auto row_differs = [&](int y) {
    const size_t offset = static_cast<size_t>(y) * pc::kScreenWidth;
    return std::memcmp(now + offset, shown + offset, pc::kScreenWidth) != 0;
  };
  int first = 0;
  while (first < pc::kScreenHeight && !row_differs(first)) ++first;
  if (first == pc::kScreenHeight) return {};
  int last = pc::kScreenHeight - 1;
  while (!row_differs(last)) --last;
  return {first, last - first + 1};
}

}  // namespace

bool SdlScreen::Open(const WindowOptions& options, std::string& error) {
  square_pixels_ = options.square_pixels;
  scale_ = options.scale;
  // SDL's software renderer would only copy the picture once more into the window's surface.
  const WindowEnvironment& environment = options.environment;
  const bool renderer_asked =
      !environment.render_driver.empty() && environment.render_driver != "software";
  // Straight to the X server: a GL-backed window surface would load the GL library after all.
  if (!renderer_asked && !environment.framebuffer_acceleration_given) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlFailure("no display");
    return false;
  }
  if (FellBackToAnInvisibleDriver(environment)) {
    error = std::string("vgashow: cannot open a window (the display ") + DisplayName(environment) +
            " cannot be reached); use --headless to run without one";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const PixelSize size = WindowSizeFor(scale_, square_pixels_, UsableRoom(0));
  window_ = SDL_CreateWindow("vgashow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = SdlFailure("window");
    Close();
    return false;
  }
  managed_ = HasWindowManager(window_);
  WatchForDisplayLoss(window_);
  // The window manager names the size of its frame in a property SDL reads among the events.
  SDL_PumpEvents();
  FitWindow();
  if (renderer_asked) {
    renderer_ = CreateRenderer(window_);
  } else {
    draws_on_surface_ = TakesPackedColours(SDL_GetWindowSurface(window_));
    // A surface of another format goes through SDL's own software renderer, which converts.
    if (!draws_on_surface_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr && !draws_on_surface_) {
    error = SdlFailure("renderer");
    Close();
    return false;
  }
  picture_format_ = PictureFormatFor(window_);
  // Keys are taken by their place on the keyboard; an input method would only get in between.
  SDL_StopTextInput();
  shown_pixels_.assign(pc::kVideoMemoryBytes, 0);
  text_rgb_.assign(pc::kTextPixelWidth * pc::kTextPixelHeight * kTextBytesPerPixel, 0);
  shown_mode_ = -1;
  stale_rows_ = {};
  repaint_ = true;
  if (options.fullscreen) SetFullscreen(true);
  return true;
}

void SdlScreen::Close() {
  // On a display that went away SDL would wait for ever for the server to confirm the window
  // gone; the process is ending, and takes the window with it.
  if (!DisplayLost()) {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (message_texture_ != nullptr) SDL_DestroyTexture(message_texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  picture_ = nullptr;
  message_texture_ = nullptr;
  message_scale_ = 0;
  renderer_ = nullptr;
  draws_on_surface_ = false;
  window_ = nullptr;
  fullscreen_ = false;
  placement_valid_ = false;
}

void SdlScreen::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlScreen::SetMessage(const std::string& text) {
  if (text == message_text_) return;
  message_text_ = text;
  message_scale_ = 0;
  // What was under the old line is drawn again.
  if (fullscreen_) repaint_ = true;
}

SDL_Rect SdlScreen::PlaceMessage() {
  if (!fullscreen_ || message_text_.empty() || placement_.width == 0) return {};
  const int scale = MessageScale(placement_.height);
  if (scale != message_scale_) {
    message_ = DrawMessage(message_text_, scale);
    message_scale_ = scale;
    if (message_texture_ != nullptr) SDL_DestroyTexture(message_texture_);
    message_texture_ = nullptr;
  }
  // A character's width in from the picture's top left corner.
  const int margin = 8 * scale;
  if (message_.width + 2 * margin > placement_.width ||
      message_.height + 2 * margin > placement_.height)
    return {};
  return {placement_.x + margin, placement_.y + margin, message_.width, message_.height};
}

// The surface's two formats both keep a pixel as 0x??RRGGBB, as the message does.
void SdlScreen::DrawMessageOnSurface(SDL_Surface* surface, const SDL_Rect& place) {
  for (int y = 0; y < place.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            (place.y + y) * surface->pitch) +
                place.x;
    std::memcpy(row, &message_.argb[static_cast<size_t>(y) * message_.width],
                static_cast<size_t>(place.w) * sizeof(uint32_t));
  }
}

void SdlScreen::DrawMessageWithRenderer(const SDL_Rect& place) {
  if (message_texture_ == nullptr) {
    message_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, place.w, place.h);
    if (message_texture_ == nullptr) return;
    SDL_UpdateTexture(message_texture_, nullptr, message_.argb.data(),
                      message_.width * static_cast<int>(sizeof(uint32_t)));
  }
  SDL_RenderCopy(renderer_, message_texture_, nullptr, &place);
}

int SdlScreen::DisplayIndex() const {
  const int index = SDL_GetWindowDisplayIndex(window_);
  return index < 0 ? 0 : index;
}

// The window's frame, as the window manager draws it, goes inside the usable bounds too.
void SdlScreen::FitWindow() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(DisplayIndex(), &usable) != 0) return;
  const PixelSize room{usable.w - left - right, usable.h - top - bottom};
  const PixelSize size = WindowSizeFor(scale_, square_pixels_, room);
  SDL_SetWindowSize(window_, size.width, size.height);
  SDL_SetWindowPosition(window_, usable.x + left + std::max(0, (room.width - size.width) / 2),
                        usable.y + top + std::max(0, (room.height - size.height) / 2));
}

void SdlScreen::ToggleFullscreen() {
  if (window_ != nullptr) SetFullscreen(!fullscreen_);
}

// Leaving full screen puts the window back where it was, at the size it had.
void SdlScreen::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(DisplayIndex(), &display) != 0) return;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  }
  if (!on) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  fullscreen_ = on;
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  placement_valid_ = false;
  repaint_ = true;
}

void SdlScreen::Show(const pc::ScreenView& screen, uint32_t refresh) {
  if (renderer_ == nullptr && !draws_on_surface_) return;
  // A resized window has a new surface.
  SDL_Surface* surface = draws_on_surface_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (draws_on_surface_ && !TakesPackedColours(surface)) return;
  const bool graphics = screen.graphics();
  const RowBand changed = graphics ? TakeGraphicsChange(screen) : TakeTextChange(screen, refresh);
  const PixelSize source = graphics ? PixelSize{pc::kScreenWidth, pc::kScreenHeight}
                                    : PixelSize{pc::kTextPixelWidth, pc::kTextPixelHeight};
  PixelSize drawable;
  if (surface != nullptr) {
    drawable = {surface->w, surface->h};
  } else {
    SDL_GetRendererOutputSize(renderer_, &drawable.width, &drawable.height);
  }
  const bool placed_anew = Place(source, drawable);
  stale_rows_ = placed_anew || repaint_ ? scaler_.all_source_rows() : Union(stale_rows_, changed);
  if (stale_rows_.empty()) return;
  if (surface != nullptr) {
    ShowOnSurface(surface, graphics, placed_anew || repaint_);
  } else {
    ShowWithRenderer(graphics);
  }
}

// Only the window rows of the changed source rows are drawn and sent to the display.
void SdlScreen::ShowOnSurface(SDL_Surface* surface, bool graphics, bool whole_window) {
  // The surface keeps its borders and the unchanged rows from one showing to the next.
  if (whole_window) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const RowBand rows = scaler_.TargetRowsOf(stale_rows_);
  auto* band = static_cast<uint8_t*>(surface->pixels) +
               (placement_.y + rows.first) * surface->pitch +
               placement_.x * static_cast<int>(sizeof(uint32_t));
  DrawStaleRows(graphics, band, surface->pitch);
  // Drawn again over whatever rows beneath it were drawn anew.
  const SDL_Rect message = PlaceMessage();
  if (message.w > 0) DrawMessageOnSurface(surface, message);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  stale_rows_ = {};
  repaint_ = false;
  const SDL_Rect changed[2] = {
      {placement_.x, placement_.y + rows.first, placement_.width, rows.count}, message};
  if (whole_window) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, changed, message.w > 0 ? 2 : 1);
  }
}

void SdlScreen::ShowWithRenderer(bool graphics) {
  const RowBand rows = scaler_.TargetRowsOf(stale_rows_);
  if (!rows.empty() && picture_ != nullptr) {
    // The texture keeps the rows outside the locked band.
    const SDL_Rect band{0, rows.first, placement_.width, rows.count};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, &band, &pixels, &pitch) != 0) return;
    DrawStaleRows(graphics, pixels, pitch);
    SDL_UnlockTexture(picture_);
  }
  stale_rows_ = {};
  repaint_ = false;
  // The borders are black; a picture that fills the window leaves none to clear.
  if (picture_ == nullptr || placement_.width != placed_drawable_.width ||
      placement_.height != placed_drawable_.height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (picture_ != nullptr) {
    const SDL_Rect target{placement_.x, placement_.y, placement_.width, placement_.height};
    SDL_RenderCopy(renderer_, picture_, nullptr, &target);
  }
  const SDL_Rect message = PlaceMessage();
  if (message.w > 0) DrawMessageWithRenderer(message);
  SDL_RenderPresent(renderer_);
}

RowBand SdlScreen::TakeGraphicsChange(const pc::ScreenView& screen) {
  bool all_changed = shown_mode_ != pc::kGraphicsMode;
  shown_mode_ = pc::kGraphicsMode;
  const uint8_t* dac = screen.dac_palette.data();
  if (all_changed || std::memcmp(dac, shown_dac_, sizeof shown_dac_) != 0) {
    std::memcpy(shown_dac_, dac, sizeof shown_dac_);
    PackDacPalette(dac, colours_);
    all_changed = true;
  }
  const uint8_t* pixels = screen.pixels.data();
  const RowBand rows =
      all_changed ? RowBand{0, pc::kScreenHeight} : ChangedRows(pixels, shown_pixels_.data());
  const size_t offset = static_cast<size_t>(rows.first) * pc::kScreenWidth;
  std::memcpy(shown_pixels_.data() + offset, pixels + offset,
              static_cast<size_t>(rows.count) * pc::kScreenWidth);
  return rows;
}

RowBand SdlScreen::TakeTextChange(const pc::ScreenView& screen, uint32_t refresh) {
  const int mode = screen.mode;
  const pc::TextScreenState& text = screen.text;
  const uint32_t blink_phase = refresh / pc::kRefreshesPerBlinkPhase;
  if (shown_mode_ == mode && blink_phase == shown_blink_phase_ &&
      std::memcmp(&text, &shown_text_, sizeof text) == 0) {
    return {};
  }
  shown_mode_ = mode;
  shown_blink_phase_ = blink_phase;
  std::memcpy(&shown_text_, &text, sizeof text);
  pc::RenderTextScreen(shown_text_, refresh, text_rgb_.data());
  return {0, pc::kTextPixelHeight};
}

// True when the picture's place or size changed.
bool SdlScreen::Place(PixelSize source, PixelSize drawable) {
  if (placement_valid_ && source.width == placed_source_.width &&
      source.height == placed_source_.height && drawable.width == placed_drawable_.width &&
      drawable.height == placed_drawable_.height) {
    return false;
  }
  placement_ = PlaceScreen(source, drawable, square_pixels_);
  placed_source_ = source;
  placed_drawable_ = drawable;
  placement_valid_ = true;
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  scaler_.Resize(source.width, source.height, placement_.width, placement_.height);
  if (draws_on_surface_ || placement_.width == 0) return true;
  picture_ = SDL_CreateTexture(renderer_, picture_format_, SDL_TEXTUREACCESS_STREAMING,
                               placement_.width, placement_.height);
  if (picture_ != nullptr) SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  return true;
}

void SdlScreen::DrawStaleRows(bool graphics, void* band_target, int pitch) {
  if (graphics) {
    scaler_.ScaleIndexed(shown_pixels_.data(), colours_, stale_rows_, band_target, pitch);
  } else {
    scaler_.ScaleRgb(text_rgb_.data(), stale_rows_, band_target, pitch);
  }
}

}  // namespace frontends

// The window that shows the emulated PC's screen: the text screen or mode 13h, in the
// monitor's shape, centred with black borders.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/sdl/picture_scaler.h"
#include "frontends/sdl/screen_layout.h"
#include "frontends/sdl/screen_message.h"
#include "frontends/sdl/window_options.h"
#include "pc/screen_view.h"

namespace frontends {

class SdlScreen {
 public:
  SdlScreen() = default;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;
  ~SdlScreen() { Close(); }

  // False, with `error` set to one line, when no window can be opened.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();

  // Draws `screen`, when it differs from what the window shows; `refresh` counts 70 Hz
  // refreshes for the text blink.
  void Show(const pc::ScreenView& screen, uint32_t refresh);
  // The window lost its picture (uncovered): the next Show draws it again.
  void Repaint() { repaint_ = true; }
  void ToggleFullscreen();
  void SetTitle(const std::string& title);
  // The line shown over the picture in full screen, where the title cannot be seen; empty for
  // none. The next Show draws the change.
  void SetMessage(const std::string& text);
  // The text screen as last drawn, 720 x 400 RGB.
  const uint8_t* TextPixels() const { return text_rgb_.data(); }

 private:
  // The source rows that differ from what the window shows.
  RowBand TakeGraphicsChange(const pc::ScreenView& screen);
  RowBand TakeTextChange(const pc::ScreenView& screen, uint32_t refresh);
  bool Place(PixelSize source, PixelSize drawable);
  int DisplayIndex() const;
  // The window at the largest scale (or the one asked for) that fits the display it is on,
  // centred there.
  void FitWindow();
  void SetFullscreen(bool on);
  void ShowOnSurface(SDL_Surface* surface, bool graphics, bool whole_window);
  void ShowWithRenderer(bool graphics);
  // The window rows of the stale source rows; `band_target` is the first of them.
  void DrawStaleRows(bool graphics, void* band_target, int pitch);
  // Where the message goes in the window, its picture drawn for the placement; empty when
  // there is none to show or no room for it.
  SDL_Rect PlaceMessage();
  void DrawMessageOnSurface(SDL_Surface* surface, const SDL_Rect& place);
  void DrawMessageWithRenderer(const SDL_Rect& place);

  bool square_pixels_ = false;
  int scale_ = 0;
  SDL_Window* window_ = nullptr;
  bool managed_ = true;
  bool fullscreen_ = false;
  // Where the window was before full screen, to go back to.
  SDL_Rect windowed_{};
  SDL_Renderer* renderer_ = nullptr;
  // Without a GPU the picture goes straight into the window's surface, with no renderer.
  bool draws_on_surface_ = false;
  // The picture at the size it is shown, so the renderer only copies it.
  SDL_Texture* picture_ = nullptr;
  Uint32 picture_format_ = SDL_PIXELFORMAT_ARGB8888;
  PictureScaler scaler_;
  PixelSize placed_source_;
  PixelSize placed_drawable_;
  ScreenPlacement placement_;
  bool placement_valid_ = false;
  // What the window shows, to tell whether anything needs drawing.
  int shown_mode_ = -1;
  std::vector<uint8_t> shown_pixels_;
  uint8_t shown_dac_[256 * 3] = {};
  uint32_t colours_[256] = {};
  pc::TextScreenState shown_text_;
  uint32_t shown_blink_phase_ = 0;
  std::vector<uint8_t> text_rgb_;
  // Source rows changed since they were last drawn.
  RowBand stale_rows_;
  bool repaint_ = true;
  std::string message_text_;
  MessagePicture message_;
  int message_scale_ = 0;
  SDL_Texture* message_texture_ = nullptr;
};

}  // namespace frontends

// The window that shows the emulated PC's screen: the text screen or mode 13h, in the
// monitor's shape, centred with black borders.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/screen_layout.h"
#include "platform/sdl/window_options.h"

namespace platform {

class SdlScreen {
 public:
  SdlScreen() = default;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;
  ~SdlScreen() { Close(); }

  // False, with `error` set to one line, when no window can be opened.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();

  // Draws what the VGA shows now; `refresh` counts 70 Hz refreshes for the text blink.
  void Show(uint32_t refresh);
  void ToggleFullscreen();
  // The text screen as last drawn, 720 x 400 RGB.
  const uint8_t* TextPixels() const { return text_rgb_.data(); }

 private:
  SDL_Texture* DrawSource(uint32_t refresh, PixelSize& size);
  void DrawGraphicsTexture();
  void DrawTextTexture(uint32_t refresh);
  void Place(PixelSize source);
  void CopyToWindow(SDL_Texture* source);

  bool square_pixels_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_ = nullptr;
  SDL_Texture* text_ = nullptr;
  // The sharp whole-multiple enlargement, when the final size is not a whole multiple.
  SDL_Texture* prescaled_ = nullptr;
  std::vector<uint8_t> text_rgb_;
  PixelSize placed_source_;
  PixelSize placed_drawable_;
  ScreenPlacement placement_;
  bool placement_valid_ = false;
};

}  // namespace platform

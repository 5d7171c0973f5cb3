// The maker's page's entry: vgashow-make's work called from make.html. The page writes the
// user's inputs into its file system (pictures as the browser decoded them), calls MakeShow,
// and reads the made stream and the pictures as displayed back from kMadeFolder.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/screen_view.h"
#include "pc/text_renderer.h"
#include "runtime/show_name.h"
#include "tools/make/builtin_stream.h"
#include "tools/make/credits_text.h"
#include "tools/make/page_output.h"
#include "tools/make/show_maker.h"

namespace {

constexpr char kMadeFolder[] = "/made";
std::string last_error;
std::string last_notes;
std::vector<uint8_t> last_stream;
std::string last_name;

bool WriteMade(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(std::string(kMadeFolder) + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

constexpr tools::FitMode kFitModes[] = {tools::FitMode::kContain, tools::FitMode::kCover,
                                        tools::FitMode::kStretch};

}  // namespace

extern "C" {

// Paths in the page's file system, empty for the built-in part; `fit` 0 contain, 1 cover,
// 2 stretch; `dither_percent` as vgashow-make's --dither; `name` as its --name, empty for ours.
// Returns 1 with kMadeFolder/stream.bin and kMadeFolder/displayed-0..3 written, or 0 with the
// reason in vgashow_make_error().
EMSCRIPTEN_KEEPALIVE int vgashow_make_show(const char* title, const char* first_wave,
                                           const char* second_wave, const char* ribbon,
                                           const char* song, const char* credits, int fit,
                                           int colours, int dither_percent, const char* name) {
  last_error.clear();
  last_notes.clear();
  tools::ShowSources sources;
  sources.name = name;
  if (!sources.name.empty()) {
    const std::string why = runtime::CheckShowName(sources.name);
    if (!why.empty()) {
      last_error = "Show name: " + why;
      return 0;
    }
  }
  sources.pictures = {title, first_wave, second_wave, ribbon};
  sources.song = song;
  sources.credits = credits;
  sources.fit = kFitModes[fit >= 0 && fit <= 2 ? fit : 0];
  sources.reduction.colours = colours;
  sources.reduction.dither = static_cast<float>(dither_percent) / 100;
  tools::MadeShow show;
  if (!tools::MakeShow(sources, tools::BuiltinStream(), show, last_error)) return 0;
  for (const std::string& note : show.notes) last_notes += note + "\n";
  bool written = WriteMade("stream.bin", show.stream);
  for (size_t i = 0; i < tools::kShowPictures; ++i)
    written = WriteMade("displayed-" + std::to_string(i), show.displayed[i]) && written;
  if (!written) {
    last_error = "the made show could not be kept in the page's memory; reload the page";
    return 0;
  }
  last_stream = std::move(show.stream);
  last_name = sources.name;
  return 1;
}

// The one-file page at `page_path` with the last made stream in place of its own, and the
// show's name where the page says it, as vgashow-make --page names it, written to
// kMadeFolder/page.html. Returns 1, or 0 with the reason in vgashow_make_error().
EMSCRIPTEN_KEEPALIVE int vgashow_make_page(const char* page_path) {
  std::ifstream in(page_path, std::ios::binary);
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (html.empty() || last_stream.empty() || !tools::ReplaceEmbeddedStream(html, last_stream) ||
      (!last_name.empty() && !tools::NamePageFile("vgashow.html", html, last_name))) {
    last_error = "the page to hand on (vgashow.html) did not load whole; reload and try again";
    return 0;
  }
  return WriteMade("page.html", std::vector<uint8_t>(html.begin(), html.end())) ? 1 : 0;
}

// The credits text at `path` drawn as the show's text screen draws it (blinking characters
// shown), kMadeFolder/credits.rgb: 720 x 400 pixels of red, green, blue. Returns 1, or 0 with
// "file:line:column: reason" in vgashow_make_error().
EMSCRIPTEN_KEEPALIVE int vgashow_draw_credits(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tools::CreditsCells cells;
  last_error.clear();
  if (!tools::ParseCredits(text, path, cells, last_error)) return 0;
  pc::TextScreenState screen;
  for (int row = 0; row < pc::kTextRows; ++row)
    for (int column = 0; column < pc::kTextColumns; ++column) {
      const size_t at = (static_cast<size_t>(row) * pc::kTextColumns + column) * 2;
      screen.cells[row][column] = {cells[at], cells[at + 1]};
    }
  // The page is seen without the cursor, as the show hides it.
  screen.cursor_start_line = 0x20;
  std::vector<uint8_t> rgb(static_cast<size_t>(pc::kTextPixelWidth) * pc::kTextPixelHeight * 3);
  pc::RenderTextScreen(screen, 0, rgb.data());
  return WriteMade("credits.rgb", rgb) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* vgashow_make_error() {
  return last_error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vgashow_make_notes() {
  return last_notes.c_str();
}

}  // extern "C"

int main() {
  std::filesystem::create_directories(kMadeFolder);
  return 0;
}

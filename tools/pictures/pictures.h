// The four pictures of the show, each drawn with its region of detail for size fitting.
#pragma once

#include <string>

#include "tools/pictures/detail_fitting.h"
#include "tools/psf/psf_font.h"

namespace tools {

// The title emblem for the spinning plate: seen at about 69 x 69 pixels, so big and bold.
Sketch DrawTitle(const PsfFont& font);
// The two wave pictures share one palette, since the show shows both with the second's.
Sketch DrawFirstWave();
Sketch DrawSecondWave();
// The banner of the tumbling ribbon: rows 0-140 and columns 0-317 are all it shows.
Sketch DrawRibbon(const PsfFont& font);

void SetWavePalette(Canvas& canvas);

// A picture by its block name ("title", "wave1", "wave2", "ribbon"), fitted to its block's
// size. Fails, saying why, for an unknown name or a size that cannot be reached.
bool DrawFittedPicture(const std::string& name, const PsfFont& font, Canvas& picture,
                       std::string& error);

}  // namespace tools

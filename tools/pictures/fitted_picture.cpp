/*
 * Finds the name in the stream's block table, draws the sketch that goes with it and fits it to
 * that entry's byte size. A table entry without a drawing leaves the loop and gets the same error
 * as an unknown name.
 */
#include "tools/pictures/pictures.h"
#include "tools/stream_layout/block_table.h"

namespace tools {

bool DrawFittedPicture(const std::string& name, const PsfFont& font, Canvas& picture,
                       std::string& error) {
  for (const StreamBlock& block : kStreamBlocks) {
    if (name != block.name) continue;
    Sketch sketch;
    if (name == "title")
      sketch = DrawTitle(font);
    else if (name == "wave1")
      sketch = DrawFirstWave();
    else if (name == "wave2")
      sketch = DrawSecondWave();
    else if (name == "ribbon")
      sketch = DrawRibbon(font);
    else
      break;
    return FitToBlockSize(sketch, block.bytes, picture, error);
  }
  error = "no picture is called \"" + name + "\" (title, wave1, wave2, ribbon)";
  return false;
}

}  // namespace tools

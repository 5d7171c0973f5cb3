// The video mode, the palette or the text screen changed outside a frame.
#pragma once

namespace pc {

// Tells the screen-changed hook's listeners, then the front end.
void TellScreenChanged();

}  // namespace pc

// Where the emulated screen goes in the window: the shape a 4:3 VGA monitor gave it, as large as
// fits, with whole multiples per axis where they keep that shape.
#pragma once

namespace frontends {

struct PixelSize {
  int width = 0;
  int height = 0;
};

struct ScreenPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // True when each source pixel covers exactly a whole number of window pixels on both axes.
  bool whole_multiples = false;
};

// The client area for --scale N (or, for 0, the largest such N that fits `desktop`): 320 x 200
// pixels shown N wide and, with the monitor's shape, 1.2 N tall.
PixelSize WindowSizeFor(int scale, bool square_pixels, PixelSize desktop);
// The picture of `source` centred in `drawable`, black borders around it.
ScreenPlacement PlaceScreen(PixelSize source, PixelSize drawable, bool square_pixels);

}  // namespace frontends

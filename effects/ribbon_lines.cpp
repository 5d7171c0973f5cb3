#include "effects/ribbon_lines.h"

#include "gfx/angle_tables.h"
#include "gfx/rotation.h"

namespace effects {

namespace {

constexpr int16_t kSwingRadius = 50;
constexpr int16_t kHalfWidth = 70;
constexpr int16_t kFirstRow = -40;
// The band lies this far in front of the point it turns about.
constexpr int16_t kNearSide = -70;
// With the eye's own 160, the band at rest (z = -70) is divided by 340.
constexpr int16_t kDepthOffset = 250;
constexpr int16_t kCentreY = 95;

constexpr int16_t kTumbleDegreesPerFrame = 3;
constexpr int16_t kSwingDegreesPerFrame = 4;
constexpr int16_t kFullTurn = 360;
constexpr int16_t kSwings = 9;

struct RibbonPoint {
  int16_t x;
  int16_t y;
  int16_t z;
};

// The turn about the vertical axis, of an end at the band's near side.
RibbonEdge TurnAboutVertical(const gfx::RotationFactors& factors, int16_t x) {
  int16_t z = kNearSide;
  gfx::Rotate(factors, x, z);
  return {x, z, gfx::ScaledProduct(factors.cos, z), gfx::ScaledProduct(factors.sin, z)};
}

// The row's shares of the turn about the horizontal axis, the same for both ends of a line.
struct RowTurn {
  int16_t row_cos;  // ScaledProduct(cos, row)
  int16_t row_sin;  // ScaledProduct(sin, row)
};

// Rotate(factors, row, z) of the end at `row`, by the same angle, from the shares.
RibbonPoint TurnAboutHorizontal(const RibbonEdge& edge, const RowTurn& turn) {
  return {edge.x, static_cast<int16_t>(turn.row_cos - edge.z_sin),
          static_cast<int16_t>(edge.z_cos + turn.row_sin)};
}

ScreenPoint ProjectPoint(const RibbonPoint& p, int16_t centre_x) {
  const auto depth = static_cast<int16_t>(p.z + kDepthOffset);
  return {static_cast<int16_t>(centre_x + gfx::Project(p.x, depth)),
          static_cast<int16_t>(kCentreY + gfx::Project(p.y, depth))};
}

// Only an angle past 360 wraps: 360 itself is drawn.
bool AdvanceAngle(int16_t& angle, int16_t step) {
  angle = static_cast<int16_t>(angle + step);
  if (angle <= kFullTurn) return false;
  angle = static_cast<int16_t>(angle - kFullTurn);
  return true;
}

}  // namespace

// Only the first coordinate of the turned point is used; the shift inside Rotate rounds down,
// so the offset is not symmetric (-3 at 4 degrees, 4 at 356).
int16_t RibbonSwingOffset(int16_t swing_angle) {
  gfx::RotationAngle = swing_angle;
  int16_t u = 0;
  int16_t v = kSwingRadius;
  gfx::Rotate(u, v);
  return u;
}

RibbonFrame TurnRibbonFrame(int16_t tumble_angle, int16_t centre_x) {
  gfx::RotationAngle = tumble_angle;
  const gfx::RotationFactors factors = gfx::RotationFactorsOf(tumble_angle);
  return {tumble_angle, factors, centre_x, TurnAboutVertical(factors, -kHalfWidth),
          TurnAboutVertical(factors, kHalfWidth)};
}

ScreenLine RibbonLineEnds(const RibbonFrame& frame, int16_t line) {
  gfx::RotationAngle = frame.tumble_angle;
  const auto row = static_cast<int16_t>(line + kFirstRow);
  const RowTurn turn = {gfx::ScaledProduct(frame.factors.cos, row),
                        gfx::ScaledProduct(frame.factors.sin, row)};
  const ScreenPoint from = ProjectPoint(TurnAboutHorizontal(frame.left, turn), frame.centre_x);
  const ScreenPoint to = ProjectPoint(TurnAboutHorizontal(frame.right, turn), frame.centre_x);
  // Moves the ends apart (together when negative): the ribbon's width ripples along it.
  const int16_t wobble = gfx::WobbleTable[frame.tumble_angle + line];
  return {{static_cast<int16_t>(from.x - wobble), from.y},
          {static_cast<int16_t>(to.x + wobble), to.y}};
}

ScreenLine RibbonLineEnds(int16_t tumble_angle, int16_t centre_x, int16_t line) {
  return RibbonLineEnds(TurnRibbonFrame(tumble_angle, centre_x), line);
}

bool AdvanceRibbon(RibbonMotion& motion) {
  AdvanceAngle(motion.tumble_angle, kTumbleDegreesPerFrame);
  if (AdvanceAngle(motion.swing_angle, kSwingDegreesPerFrame)) ++motion.swings;
  return motion.swings < kSwings;
}

}  // namespace effects

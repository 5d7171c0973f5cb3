// The ribbon picture's top 141 rows as a band that tumbles, swings and ripples for 9 swings.
#pragma once

namespace effects {

void RotatingRibbon();

}  // namespace effects

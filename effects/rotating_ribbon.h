#pragma once

namespace effects {

void RotatingRibbon();

}  // namespace effects

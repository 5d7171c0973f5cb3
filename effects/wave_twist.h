#pragma once

namespace effects {

void WaveTwist();

}  // namespace effects

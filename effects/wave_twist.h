// Two pictures shrunk into a band of 97 lines that waves, twists and folds in four phases.
#pragma once

namespace effects {

void WaveTwist();

}  // namespace effects

#pragma once

namespace effects {

void ClosingZoom();

}  // namespace effects

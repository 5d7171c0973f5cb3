// DOSBox Raw OPL version 2.0 (.dro): a register table, then (index, value) pairs with delay
// codes between them, in milliseconds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/opl_log_writes.h"

namespace capture {

// A whole .dro file of `writes` (in time order) lasting until machine cycle `end`. False,
// with `error` set to one line, when the writes use more registers than the format can name.
bool EncodeDro(std::span<const TimedOplWrite> writes, pc::Cycles end, std::vector<uint8_t>& file,
               std::string& error);

}  // namespace capture

#include "runtime/last_key.h"

namespace runtime {

uint8_t LastKey = kNeutralKey;

}  // namespace runtime

#include "shell/last_key.h"

namespace shell {

uint8_t LastKey = kNeutralKey;

}  // namespace shell

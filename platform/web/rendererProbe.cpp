// The renderer in a web page: chosen once, by measurement, not probed.
#include "platform/target.h"

namespace platform {

bool openGlIsHardware() { return false; }

}  // namespace platform

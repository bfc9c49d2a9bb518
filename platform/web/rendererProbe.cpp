// The renderer in a web page: chosen once, by measurement, not probed.
#include "platform/rendererProbe.h"

namespace platform {

bool openGlIsHardware() { return false; }

}  // namespace platform

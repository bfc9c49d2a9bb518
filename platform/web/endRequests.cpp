// Requests to end in a web page: none reach the game. Closing the tab ends the page itself.
#include "platform/target.h"

namespace platform {

void watchEndRequests() {}

void stopWatchingEndRequests() {}

bool endRequested() { return false; }

}  // namespace platform

// The legacy window title in a web page: there is none; the page's title is the only one, and
// SDL sets it from the UTF-8 title itself.
#include "platform/target.h"

namespace platform {

void setLegacyWindowTitle(SDL_Window* /*window*/, const char* /*utf8Title*/) {}

}  // namespace platform

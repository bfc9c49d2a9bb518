// Windows keeps one title, in UTF-16, which SDL already sets: there is no legacy one to fix.
#include "platform/target.h"

namespace platform {

void setLegacyWindowTitle(SDL_Window* /*window*/, const char* /*utf8Title*/) {}

}  // namespace platform

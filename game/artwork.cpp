// The pictures and the text colour every screen draws with: set once by the game's start-up.
#include "game/artwork.h"

Artwork artwork;

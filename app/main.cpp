// Process entry: the whole game is runGame.
#include "app/runGame.h"

int main() { return runGame(); }

// 16 px Japanese text for drawText, drawn from textures cached by the renderer.
#pragma once

#include "platform/frameRecord.h"
#include "platform/platform.h"

struct SDL_Renderer;

namespace platform {

// Called by init() once the renderer exists: finds the Japanese face (japaneseFace.h) and
// opens it. Returns false when there is none; text then draws nothing.
bool textOpen(SDL_Renderer* renderer);
// Called by end() before the renderer is destroyed: frees every cached texture and the face.
void textClose();

// Opens the face at path for text on renderer, as textOpen does once it has found one;
// the tests also use it to open a file that is not a font. False leaves text drawing nothing.
bool textOpenFace(SDL_Renderer* renderer, const char* path, int faceIndex);

// Draws text already cut to length as drawText does, without recording it.
int paintText(int x, int y, const char* sjis, Colour colour);
// All that drawing a line at (x, y) may cover, whatever its text: from x to the line
// texture's width, the line's rows with their margins. Empty without a face.
Area textArea(int x, int y);

}  // namespace platform

// 16 px Japanese text for drawText, drawn from textures cached by the renderer.
#pragma once

#include <cstddef>

struct SDL_Renderer;

namespace platform {

// Called by init() once the renderer exists: finds a Japanese-capable face through
// fontconfig and opens it. Returns false when there is none; text then draws nothing.
bool textOpen(SDL_Renderer* renderer);
// Called by end() before the renderer is destroyed: frees every cached texture and the face.
void textClose();

// The face textOpen uses: preferredFamily when installed, else any face that fontconfig says
// covers Japanese and that has the column's kana and kanji. Fills path (NUL-terminated) and
// the face's index in its file; false when no such face exists or the path does not fit.
bool findJapaneseFace(const char* preferredFamily, char* path, std::size_t pathSize,
                      int* faceIndex);
// Opens the face at path for text on renderer, as textOpen does once it has found one;
// the tests also use it to open a file that is not a font. False leaves text drawing nothing.
bool textOpenFace(SDL_Renderer* renderer, const char* path, int faceIndex);

}  // namespace platform

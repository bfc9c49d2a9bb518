// 16 px Japanese text for drawText, drawn from textures cached by the renderer.
#pragma once

struct SDL_Renderer;

namespace platform {

// Called by init() once the renderer exists: finds a Japanese-capable face through
// fontconfig and opens it. Returns false when there is none; text then draws nothing.
bool textOpen(SDL_Renderer* renderer);
// Called by end() before the renderer is destroyed: frees every cached texture and the face.
void textClose();

}  // namespace platform

// The folder the game's exe is in, and the files the game names relative to it: a shortcut, a
// command prompt elsewhere or a Start-menu entry starts the game in another working directory,
// and what ships beside the exe (the pictures, the face) must still be found.
#pragma once

#include <cstddef>

namespace platform {

// The exe's folder, without a trailing separator. False when Windows does not say or it does
// not fit in folderUnits.
bool programFolder(wchar_t* folder, std::size_t folderUnits);

// folder, a separator unless folder ends in one, then file. False when it does not fit.
bool joinPath(const wchar_t* folder, const wchar_t* file, wchar_t* path, std::size_t pathUnits);

// Where a file the game names is read from: the name as it is when something is there or the
// name is not relative to the working directory; else the same name under programFolder
// (when that is not empty). Whatever is in the working directory wins, even a bad file, so
// the working directory's pictures always say what the game shows. False when the result does
// not fit in pathUnits.
bool resolveBesideProgram(const wchar_t* name, const wchar_t* programFolder, wchar_t* path,
                          std::size_t pathUnits);

}  // namespace platform

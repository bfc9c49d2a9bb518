// The exe's folder, and names resolved against it when the working directory lacks them.
#include "platform/windows/programFolder.h"

#include <windows.h>

#include <cwchar>

namespace platform {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "Image/x.png" or "x.png", not "C:\...", "C:x", "\x" or "\\server\...": only those are
// looked for in the working directory, so only those have another place to be.
bool relativeToWorkingDirectory(const wchar_t* name) {
    if (name[0] == L'\0' || isSeparator(name[0])) return false;
    return name[1] != L':';
}

}  // namespace

bool joinPath(const wchar_t* folder, const wchar_t* file, wchar_t* path, std::size_t pathUnits) {
    const std::size_t folderUnits = std::wcslen(folder);
    const bool needsSeparator = folderUnits > 0 && !isSeparator(folder[folderUnits - 1]);
    if (folderUnits + (needsSeparator ? 1 : 0) + std::wcslen(file) + 1 > pathUnits) return false;
    std::wcscpy(path, folder);
    if (needsSeparator) std::wcscat(path, L"\\");
    std::wcscat(path, file);
    return true;
}

bool programFolder(wchar_t* folder, std::size_t folderUnits) {
    if (folderUnits == 0) return false;
    const DWORD units = GetModuleFileNameW(nullptr, folder, static_cast<DWORD>(folderUnits));
    if (units == 0 || units >= folderUnits) {
        folder[0] = L'\0';
        return false;
    }
    wchar_t* lastSeparator = std::wcsrchr(folder, L'\\');
    if (lastSeparator == nullptr) {
        folder[0] = L'\0';
        return false;
    }
    *lastSeparator = L'\0';
    return true;
}

bool resolveBesideProgram(const wchar_t* name, const wchar_t* programFolder, wchar_t* path,
                          std::size_t pathUnits) {
    if (pathUnits == 0) return false;
    path[0] = L'\0';
    // Only "nothing by that name" sends the search on: a folder, a locked or unreadable file in
    // the working directory is what the player put there, and is refused where it is.
    const bool inWorkingDirectory = GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
    const DWORD why = inWorkingDirectory ? ERROR_SUCCESS : GetLastError();
    const bool missing = why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
    if (missing && relativeToWorkingDirectory(name) && programFolder != nullptr &&
        programFolder[0] != L'\0')
        return joinPath(programFolder, name, path, pathUnits);
    if (std::wcslen(name) + 1 > pathUnits) return false;
    std::wcscpy(path, name);
    return true;
}

}  // namespace platform

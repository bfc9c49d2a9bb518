// Files by name on Windows: UTF-8 names opened through the wide-character calls, so that the
// pictures' Japanese names work whatever the system's code page; only regular files are read.
// A name relative to the working directory that is not there is looked for beside the exe.
#include "platform/target.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/windows/programFolder.h"
#include "platform/windows/wideText.h"

namespace platform {

namespace {

// Windows' own limit for a path without the \\?\ prefix is far below this.
constexpr std::size_t maxPathUnits = 4096;

// The exe does not move while it runs: its folder is asked for once.
const wchar_t* exeFolder() {
    static const struct Folder {
        wchar_t units[maxPathUnits];
        Folder() { programFolder(units, maxPathUnits); }
    } folder;
    return folder.units;
}

// The wide name to open: path itself, or the same name beside the exe.
bool widePath(const char* path, wchar_t* wide) {
    wchar_t asNamed[maxPathUnits];
    return utf8ToWide(path, asNamed, maxPathUnits) &&
           resolveBesideProgram(asNamed, exeFolder(), wide, maxPathUnits);
}

}  // namespace

bool fileExists(const char* path) {
    wchar_t wide[maxPathUnits];
    return widePath(path, wide) && GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
}

bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    wchar_t wide[maxPathUnits];
    if (!widePath(path, wide)) return false;
    // A directory cannot be opened this way at all; a device (CON, a pipe) can, and is turned
    // away by its type before anything is read from it.
    const HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;

    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart <= 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        CloseHandle(file);
        return false;
    }

    bytes.assign(static_cast<std::size_t>(size.QuadPart), 0);
    std::size_t got = 0;
    // ReadFile takes 32-bit counts; a picture is far smaller, but the loop holds for any size.
    constexpr std::size_t maxRead = 0x40000000;
    while (got < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min(bytes.size() - got, maxRead));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + got, want, &read, nullptr) || read == 0) break;
        got += read;  // shrunk while reading: the caller judges what is there
    }
    CloseHandle(file);
    bytes.resize(got);
    return true;
}

bool describeFolders(const char* utf8RelativeFolder, char* out, std::size_t outSize) {
    wchar_t relative[maxPathUnits];
    wchar_t workingDirectory[maxPathUnits];
    if (!utf8ToWide(utf8RelativeFolder, relative, maxPathUnits)) return false;
    for (wchar_t* unit = relative; *unit != L'\0'; ++unit)
        if (*unit == L'/') *unit = L'\\';
    const DWORD units = GetCurrentDirectoryW(maxPathUnits, workingDirectory);
    if (units == 0 || units >= maxPathUnits) return false;
    std::size_t used = 0;
    for (const wchar_t* folder : {static_cast<const wchar_t*>(workingDirectory), exeFolder()}) {
        // Started from its own folder, the two are one.
        if (folder[0] == L'\0' || (folder != workingDirectory && lstrcmpiW(folder, workingDirectory) == 0)) continue;
        wchar_t joined[maxPathUnits];
        char line[maxPathUnits * 3];
        if (!joinPath(folder, relative, joined, maxPathUnits) || !wideToUtf8(joined, line, sizeof line))
            return false;
        const int length = std::snprintf(out + used, outSize - used, "%s%s", used > 0 ? "\n" : "", line);
        if (length < 0 || used + static_cast<std::size_t>(length) >= outSize) return false;
        used += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace platform

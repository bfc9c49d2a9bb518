// The Windows target's files beyond regular ones: devices by their reserved names, and a pipe.
#include <windows.h>
#include <gtest/gtest.h>

#include "targetFiles.h"

namespace targetFiles {

std::vector<NotAFile> notRegularFiles(const std::string&) {
    // A pipe with a server waiting: opening it connects at once, and reading would wait. Each
    // open takes an instance of its own; the servers stay until the process ends.
    const wchar_t* pipeName = L"\\\\.\\pipe\\milfeda-file-test";
    if (CreateNamedPipeW(pipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES,
                         0, 0, 0, nullptr) == INVALID_HANDLE_VALUE)
        ADD_FAILURE() << "cannot make a named pipe: error " << GetLastError();
    return {{"a named pipe", "\\\\.\\pipe\\milfeda-file-test"},
            {"the null device", "NUL"},
            {"the console", "CON"}};
}

bool namesAreRawBytes() { return false; }

}  // namespace targetFiles

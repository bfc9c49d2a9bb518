// What the install and package tests share: running a command, reading an installed PNG.
#pragma once

#include <string>
#include <vector>

namespace installTest {

// Where the fixtures put the temporary install and the package (set by tests/install/CMakeLists.txt).
constexpr const char* prefix = INSTALL_PREFIX;
constexpr const char* packageDir = PACKAGE_DIR;

struct CommandResult {
    int status = -1;  // exit status 0..255, or -1 when it did not run or a signal ended it
    std::string output;  // stdout and stderr together
};
// Runs a /bin/sh command line and collects what it printed.
CommandResult runCommand(const std::string& commandLine);

// Single quotes for the shell, so paths with spaces or quotes stay one word.
std::string shellWord(const std::string& text);

// A display number no X server holds (neither its socket nor its lock file exists), as
// ":N"; "" if none was found.
std::string unusedDisplay();

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel, rows top to bottom
    const unsigned char* at(int x, int y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};
// Decodes a PNG with libpng on its own, independent of the game's decoder. "" or the fault.
std::string readPicture(const std::string& path, Picture& picture);

}  // namespace installTest

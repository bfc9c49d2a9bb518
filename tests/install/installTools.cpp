// Running commands and reading PNGs for the install and package tests.
#include "installTools.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace installTest {

// "2>&1" merges stderr into the pipe, and the output is read in 4096-byte chunks until end of
// file. status stays -1 when popen or pclose fails, or when the child did not exit normally.
CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    std::string line = commandLine + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// Each quote inside the text becomes '\'' (close the quote, an escaped quote, reopen it), so it's
// becomes 'it'\''s'.
std::string shellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Tries the 100 numbers from 4242 to 4341 and returns the first that has neither an X socket nor a
// lock file.
std::string unusedDisplay() {
    for (int n = 4242; n < 4342; ++n) {
        std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
    return "";
}

std::string readPicture(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return path + ": " + image.message;
    // 8-bit RGBA out of any PNG: palette and grey are expanded, values are not altered.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // With format RGBA and row stride 0 (rows packed), the buffer is width × height × 4 bytes.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::string fault = path + ": " + image.message;
        png_image_free(&image);
        return fault;
    }
    return "";
}

}  // namespace installTest

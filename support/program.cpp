// Reading the program setting from the environment.
#include "support/program.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/processes.h"

namespace e2e {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

// Clears words first, so a failing setting leaves no command behind. The wrapper is split by
// stream extraction, so any run of blanks separates words; a first word with no slash is searched
// on PATH. For example, a wrapper of "valgrind --tool=memcheck" and a program of build/milfeda
// give the PATH folder's valgrind, then --tool=memcheck, then the absolute path of build/milfeda.
std::string programCommand(std::vector<std::string>& words) {
    words.clear();
    const std::string program = variable("MILFEDA_PROGRAM");
    if (program.empty())
        return "MILFEDA_PROGRAM is not set: it names the game to run (CTest sets it; see support/program.h)";
    // Only that the path exists is checked here; whether it can be run shows when the exec fails.
    if (access(program.c_str(), F_OK) != 0) return "MILFEDA_PROGRAM names no file: " + program;
    std::istringstream wrapper(variable("MILFEDA_PROGRAM_WRAPPER"));
    for (std::string word; wrapper >> word;) words.push_back(word);
    if (!words.empty() && words[0].find('/') == std::string::npos) {
        const std::string found = findOnPath(words[0]);
        if (found.empty()) return "the wrapper " + words[0] + " is not on PATH";
        words[0] = found;
    }
    // The program starts in another folder, where a relative path would lead nowhere.
    if (!words.empty()) words[0] = std::filesystem::absolute(words[0]).string();
    words.push_back(std::filesystem::absolute(program).string());
    return "";
}

// True as soon as the wrapper holds one word, so a value of blanks alone counts as no wrapper.
bool programWrapped() {
    std::istringstream wrapper(variable("MILFEDA_PROGRAM_WRAPPER"));
    std::string word;
    return static_cast<bool>(wrapper >> word);
}

}  // namespace e2e

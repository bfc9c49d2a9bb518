// The Linux target's files beyond regular ones: a named pipe and the endless devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "targetFiles.h"

namespace targetFiles {

std::vector<NotAFile> notRegularFiles(const std::string& folder) {
    // Opening a pipe for reading would wait for a writer that never comes.
    const std::string pipe = folder + "/pipe.png";
    unlink(pipe.c_str());
    if (mkfifo(pipe.c_str(), 0600) != 0) ADD_FAILURE() << "cannot make a named pipe at " << pipe;
    return {{"a named pipe", pipe},
            {"a device that reads as empty", "/dev/null"},
            {"a device that never ends", "/dev/zero"}};
}

bool namesAreRawBytes() { return true; }

}  // namespace targetFiles

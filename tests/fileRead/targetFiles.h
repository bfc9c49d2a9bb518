// What one target's file system has that the table of file reading (fileReadTest.cpp) cannot
// make the same way everywhere; each target's <target>.cpp answers.
#pragma once

#include <string>
#include <vector>

namespace targetFiles {

struct NotAFile {
    std::string what;
    std::string path;  // UTF-8, as the platform takes it
};

// Things with a name that are no regular file besides a folder, each of which a reader that
// opened it blindly would wait on for ever, or read without end: pipes and devices, made anew
// under folder where they have to be made, each good for one open. A test failure says when
// one could not be made.
std::vector<NotAFile> notRegularFiles(const std::string& folder);

// Whether a name may be any bytes, so that a picture unpacked from an old Japanese archive
// keeps its raw Shift-JIS name; where names are Unicode there is no such file to find.
bool namesAreRawBytes();

}  // namespace targetFiles

// Which program the harness starts as "the game": named at run time, never compiled in, so one
// suite can drive any build of it (the one just built, an installed launcher, a Windows build).
//
//   MILFEDA_PROGRAM          the program's path; required. CTest sets it to the build's own
//                            program, and the install tests to the installed launcher.
//   MILFEDA_PROGRAM_WRAPPER  optional: a command the program runs under. Its words are split on
//                            blanks (so no word may hold one) and put before the program's path;
//                            the first is looked up on PATH. For instance "valgrind --tool=memcheck
//                            ..." (scripts/memcheck.sh), or "wine" with MILFEDA_PROGRAM set to
//                            a milfeda.exe.
//
// The program starts in the session's temp folder, where the tests put their Image/. By hand:
//   MILFEDA_PROGRAM=build/milfeda build/tests/e2e/e2e_tests
//   MILFEDA_PROGRAM_WRAPPER=wine MILFEDA_PROGRAM=/path/milfeda.exe build/tests/e2e/e2e_tests
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The command to start the program with: the wrapper's words, then the program's path; the
// first word and the program's path made absolute, as the program starts in another folder.
// Returns "" or what is wrong with the setting.
std::string programCommand(std::vector<std::string>& words);

// True when a wrapper is set: the program may then run many times slower than on its own.
bool programWrapped();

}  // namespace e2e

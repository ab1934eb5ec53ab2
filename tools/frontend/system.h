// The little the tool needs of the operating system beyond standard C++, one
// source per system (system_posix.cpp, system_windows.cpp). Paths and texts
// are UTF-8 everywhere in the tool; on Windows they reach the system through
// the wide-character calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zds4::cli::sys {

// A path given in UTF-8 (the command line, as main hands it over).
std::filesystem::path pathOf(const std::string &utf8);

// Writes some of data to a C runtime descriptor: the count written, or -1 with
// errno set.
long long writeSome(int fd, const char *data, std::size_t size);

// Whether two paths lead to the same file (a device too), false when either is not there.
bool sameFile(const std::string &a, const std::string &b);

// Sets an environment variable for this process and the library; nullptr
// removes it.
void setVariable(const char *name, const char *value);

// The reason of the last failed C runtime call (errno), in words.
std::string lastError();

// The library's trace file: a descriptor above 2 (the library takes no other),
// open for appending and reading, gone from the disk when the process ends; -1
// when none could be made.
int openTraceFile();
// The last `most` bytes written to the file.
std::string tailOf(int fd, std::size_t most);
// Empties the file; false when it could not.
bool emptyFile(int fd);

// A new empty file of this process's own in the temporary folder; "" on
// failure.
std::string temporaryFile(const std::string &prefix);

// Runs a program found on the search path with the environment as it is now,
// Ctrl-C left to it; its exit status, or 128 + the signal that ended it.
// Throws a Failure (kExitUsage) when it cannot be started.
int runProgram(const std::vector<std::string> &command);
// runProgram for zds4 record: what the program's library said of a recording it
// could not make or write (refused, a full disk) goes to failures, where the
// system has a way for it to say so (ZDS4_RECORD_ERRORS on POSIX).
int runRecording(const std::vector<std::string> &command, std::string &failures);

} // namespace zds4::cli::sys

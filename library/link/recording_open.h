// How a recording file is opened, as a careful logger opens its log: the path
// is what is written to, never the target of a symbolic link; nothing but a
// regular file of the user's own is appended to (a FIFO or a device would
// block or swallow the lines); a new file is the user's alone (0600).
#pragma once

#include <string>

namespace zds4::driver {

// The open descriptor, or -1 with the reason in why.
int openRecordingFile(const char *path, std::string &why);

// Says a recording that failed (refused at open, a write that failed): in the
// trace, and on ZDS4_RECORD_ERRORS=fd:N when a program (zds4 record) gave a
// pipe there to learn it.
void recordingFailed(const std::string &line);

} // namespace zds4::driver

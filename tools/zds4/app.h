// The zds4 command line: parses the arguments with CLI11 and runs one
// subcommand. Returns the exit status; everything is written to out and err.
#pragma once

#include <ostream>

namespace zds4::cli {

int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err, bool errIsTerminal = false);

} // namespace zds4::cli

// zds4 record and zds4 replay: any program run under a recording of the link,
// or against a recorded controller.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include "output.h"

namespace zds4::cli {

struct RecordOptions {
    std::string file;
    std::vector<std::string> command;
    bool check = false; // replay: report whether the program's requests matched
    bool fast = false;  // replay: every reply at once instead of at its recorded pace
};

struct RecordCommands {
    CLI::App *record = nullptr;
    CLI::App *replay = nullptr;
};
RecordCommands addRecordCommands(CLI::App &app, RecordOptions &r);

// Both return the program's exit status (or the tool's own, for a program that
// could not be started or a replay whose requests did not match).
int recordCommand(Output &o, const RecordOptions &r);
int replayCommand(Output &o, const RecordOptions &r);

} // namespace zds4::cli

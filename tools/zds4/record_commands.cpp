#include "record_commands.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "errors.h"
#include "system.h"

namespace zds4::cli {
namespace {

void addCommand(CLI::App *cmd, RecordOptions &r) {
    cmd->add_option("FILE", r.file, "The recording")->required();
    cmd->add_option("COMMAND", r.command, "The program and its arguments, after --")->required();
}

} // namespace

RecordCommands addRecordCommands(CLI::App &app, RecordOptions &r) {
    RecordCommands c;
    c.record = app.add_subcommand(
        "record", "Run a program with every exchange of the link appended to FILE (ZDS4_RECORD):\n"
                  "zds4 record FILE -- zds4 buffer run --csv points.csv");
    addCommand(c.record, r);
    c.replay = app.add_subcommand(
        "replay", "Run a program against the controllers of a recording (ZDS4_REPLAY) instead of the real\n"
                  "ones: zds4 replay FILE -- zds4 buffer run --csv points.csv");
    c.replay->add_flag("--check", r.check,
                       "Say whether every request of the program matched the recording, and fail if not");
    c.replay->add_flag("--fast", r.fast, "Every reply at once, not at its recorded pace");
    addCommand(c.replay, r);
    return c;
}

int recordCommand(Output &, const RecordOptions &r) {
    // The file is opened by the library of the program; make sure now that it can be.
    if (!std::ofstream(sys::pathOf(r.file), std::ios::app))
        throw Failure(kExitFile, "zds4: cannot write the recording " + r.file + ": " + std::strerror(errno));
    sys::setVariable("ZDS4_RECORD", r.file.c_str());
    return sys::runProgram(r.command);
}

int replayCommand(Output &o, const RecordOptions &r) {
    if (!std::ifstream(sys::pathOf(r.file)))
        throw Failure(kExitFile, "zds4: cannot read the recording " + r.file + ": " + std::strerror(errno));
    sys::setVariable("ZDS4_REPLAY", r.file.c_str());
    if (r.fast)
        sys::setVariable("ZDS4_REPLAY_TIMING", "fast");
    // Only the recording's controllers answer.
    sys::setVariable("ZDS4_PORTS", nullptr);
    sys::setVariable("ZDS4_SIMULATOR", nullptr);
    sys::setVariable("ZDS4_RECORD", nullptr);
    std::string report;
    if (r.check) {
        report = sys::temporaryFile("zds4-replay-");
        if (report.empty())
            throw Failure(kExitFile, "zds4: cannot make a report file: " + sys::lastError());
        sys::setVariable("ZDS4_REPLAY_REPORT", report.c_str());
    }
    const int status = sys::runProgram(r.command);
    if (!r.check)
        return status;
    std::ifstream in(sys::pathOf(report));
    bool matched = true, any = false;
    for (std::string line; std::getline(in, line);) {
        any = true;
        o.err << "zds4: " << line << "\n";
        const bool all = line.find("; every request matched") != std::string::npos;
        // "replayed N of M": every recorded exchange must have been asked for.
        const std::size_t of = line.find(" of ");
        const std::size_t replayed = line.find(": replayed ");
        const bool complete = of != std::string::npos && replayed != std::string::npos &&
                              line.substr(replayed + 11, of - replayed - 11) ==
                                  line.substr(of + 4, line.find(' ', of + 4) - of - 4);
        matched = matched && all && complete;
    }
    std::error_code ignored;
    std::filesystem::remove(sys::pathOf(report), ignored);
    if (!any) {
        o.err << "zds4: the program opened no controller of " << r.file << "\n";
        matched = false;
    }
    if (status != 0)
        return status;
    return matched ? kExitOk : kExitCallFailed;
}

} // namespace zds4::cli

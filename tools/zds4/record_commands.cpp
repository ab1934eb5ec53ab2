/*
 * Runs another program with environment variables that make the library inside it record its link
 * to a file, or answer from such a recording. Both commands look at the file first, set the
 * variables in this process and start the program through sys::runRecording(). Text that comes
 * back in its string argument means the recording itself failed, and outranks the program's exit
 * status. A checked replay also names a report file, read once the program has ended.
 */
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

// FILE is added before COMMAND because positional arguments are filled in the order they were
// added, and the vector takes all that remain.
void addCommand(CLI::App *cmd, RecordOptions &r) {
    cmd->add_option("FILE", r.file, "The recording")->required();
    cmd->add_option("COMMAND", r.command, "The program and its arguments, after --")->required();
}

} // namespace

// The parser keeps references to the fields of r and fills them while parsing, so r has to live
// until then. The returned pointers belong to app.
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

int recordCommand(Output &o, const RecordOptions &r) {
    // The library of the program opens the file (created 0600, never through a link, only a
    // regular file); what cannot be is refused here before the program runs.
    std::error_code error;
    // symlink_status() looks at the link itself, where replayCommand() uses status() and so
    // accepts a link to a regular file. A path where nothing exists passes here, as a new
    // recording has yet to be created.
    const auto st = std::filesystem::symlink_status(sys::pathOf(r.file), error);
    if (!error && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        throw Failure(kExitFile, "zds4: cannot record into " + r.file + ": " +
                                     (std::filesystem::is_symlink(st)
                                          ? "it is a symbolic link, which a recording does not follow"
                                          : "it is not a regular file"));
    sys::setVariable("ZDS4_RECORD", r.file.c_str());
    std::string failures;
    const int status = sys::runRecording(r.command, failures);
    if (failures.empty())
        return status;
    // A recording with lines missing is no recording to reproduce a fault from.
    o.err << failures;
    throw Failure(kExitFile, "zds4: the recording " + r.file + " failed (see above)");
}

int replayCommand(Output &o, const RecordOptions &r) {
    // A FIFO would block the check below, and the library replays regular files only.
    std::error_code error;
    const auto st = std::filesystem::status(sys::pathOf(r.file), error);
    if (!error && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        throw Failure(kExitFile, "zds4: cannot replay " + r.file + ": it is not a regular file");
    // Opened just to learn whether it can be read, before the program runs. The errno of that open
    // is used at once, with no other call in between that could change it.
    if (!std::ifstream(sys::pathOf(r.file)))
        throw Failure(kExitFile, "zds4: cannot read the recording " + r.file + ": " + std::strerror(errno));
    sys::setVariable("ZDS4_REPLAY", r.file.c_str());
    // Without --fast the variable is left as it is, so a timing set in the caller's environment
    // stays in force.
    if (r.fast)
        sys::setVariable("ZDS4_REPLAY_TIMING", "fast");
    // Only the recording's controllers answer.
    sys::setVariable("ZDS4_PORTS", nullptr);
    sys::setVariable("ZDS4_SIMULATOR", nullptr);
    // An inherited value would have the replay recorded in its turn.
    sys::setVariable("ZDS4_RECORD", nullptr);
    std::string report;
    if (r.check) {
        report = sys::temporaryFile("zds4-replay-");
        if (report.empty())
            throw Failure(kExitFile, "zds4: cannot make a report file: " + sys::lastError());
        sys::setVariable("ZDS4_REPLAY_REPORT", report.c_str());
    }
    std::string refused;
    const int status = sys::runRecording(r.command, refused);
    if (!refused.empty()) {
        o.err << refused;
        throw Failure(kExitFile, "zds4: the recording " + r.file + " cannot be replayed (see above)");
    }
    if (!r.check)
        return status;
    std::ifstream in(sys::pathOf(report));
    // One bad line is enough to fail the check. any is kept apart because a report without lines
    // leaves matched true although nothing was compared.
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
    // The program's own failure goes first; a mismatch has by then been told on the error stream
    // and changes the status of a successful program alone.
    if (status != 0)
        return status;
    return matched ? kExitOk : kExitCallFailed;
}

} // namespace zds4::cli

/*
 * Turns a command line into one call of a command function and an exit status. The options are
 * declared first, bound by reference to locals of run; parsing fills these, and then the upload
 * form and the buffering settings are checked before a command can touch a controller. Parser
 * errors are reworded by matching their text, and usage errors leave through one helper that also
 * writes the JSON form. Then the trace channel is started, the one command that was parsed runs,
 * and its exceptions become a message, an optional JSON object and a status.
 */
#include "app.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdlib>
#include <regex>
#include <string_view>

#include "catalogue.h"
#include "commands.h"
#include "errors.h"
#include "record_commands.h"
#include "output.h"
#include "reasons.h"
#include "system.h"
#include "zds4_facts/no_controller.h"

#include <strings.h>
#include <algorithm>
#include <tuple>

#ifndef ZDS4_TOOL_VERSION
// Must stay a string literal: --version joins it to "zds4 " by literal concatenation.
#define ZDS4_TOOL_VERSION "unknown"
#endif

namespace zds4::cli {
namespace {

constexpr const char *kExitStatuses =
    "Every command also takes: --device SERIAL or --index N, --bcc, --timeout MS, --trace, --json\n"
    "(see zds4 --help).\n"
    "Exit status: 0 success, 1 a library call failed, 2 usage error or bad input, 3 no such controller,\n"
    "4 a file could not be read or written, 5 buffering did not finish within --max-wait, 130 interrupted.\n"
    "Devices: real ports (ZDS4_PORTS, FTDI adapters) and simulated controllers (ZDS4_SIMULATOR=N).";

// The options keep references to index, which therefore has to outlive the parsing.
void addIndexOptions(CLI::App *cmd, IndexOptions &index) {
    cmd->add_option("--head", index.head, "Head index of a head function: 0 head A, 1 head B (default 0)");
    cmd->add_option("--out", index.out, "Output index of an output function: 0 OUT1, 1 OUT2 (default 0)");
}

// The default_str of --form only changes the help text, so the caller has to start form at "rapid"
// itself. run turns the text into a Form once parsing is over.
void addBufferOutputOptions(CLI::App *cmd, BufferOutputOptions &b, std::string &form) {
    // Taken as text and checked after parsing, so that a wrong name gets our own message.
    cmd->add_option("--form", form, "Upload form: normal, binary or rapid")->type_name("FORM")->default_str("rapid");
    // Unlike default_str, default_val also stores the value in the bound variable. The range check
    // makes 2 a parse error, which usageLine words as "--out takes 0 to 1".
    cmd->add_option("--out", b.output, "Output: 0 OUT1, 1 OUT2")->default_val(0)->check(CLI::Range(0u, 1u));
    cmd->add_option("--csv", b.csv, "Write the points as CSV (point,value) to FILE, or to standard output for -")
        ->type_name("FILE");
}

// The options of `buffer run` that change the procedure's settings, row by
// row of its table.
struct SettingOption {
    // The full function name, with its ZDS4_ prefix, exactly as the procedure's table spells it;
    // the compile-time check below compares the two.
    const char *function;
    const char *flag;
    const char *help;
};
// The position in this table is also the position in BufferSettings::values and in
// facts::kBufferingSettings. A new row has to go in at the same place in each of them.
constexpr std::array<SettingOption, facts::kBufferingSettings.size()> kSettingOptions{{
    {"ZDS4_BufferingMode", "--mode", "Buffering mode (BufferingMode)"},
    {"ZDS4_BufferingType", "--type", "Buffering type (BufferingType)"},
    {"ZDS4_BufferingRate", "--rate", "Buffering rate code 0-15 (BufferingRate)"},
    {"ZDS4_BufferStoreNum", "--points", "Number of points to store (BufferStoreNum)"},
    {"ZDS4_BufferSampleTriggerStoreNum", "--sample-trigger-points",
     "Sampling trigger accumulation amount (BufferSampleTriggerStoreNum)"},
    {"ZDS4_BufferSelfStop", "--self-stop", "Self stop 0/1 (BufferSelfStop)"},
    {"ZDS4_BufferEventCondition", "--event", "Trigger condition of the output (BufferEventCondition)"},
    {"ZDS4_BufferTriggerDelay", "--trigger-delay", "Trigger delay (BufferTriggerDelay)"},
    {"ZDS4_BufferTriggerPoint", "--trigger-point", "Trigger point (BufferTriggerPoint)"},
}};
// Runs at compile time and compares the text of the names, not their pointers. Without it, two
// swapped rows would still compile, and --rate could fill the value meant for another setting.
constexpr bool optionsFollowTheProcedure = [] {
    for (size_t i = 0; i < kSettingOptions.size(); ++i)
        if (std::string_view(kSettingOptions[i].function) != facts::kBufferingSettings[i].function)
            return false;
    return true;
}();
static_assert(optionsFollowTheProcedure, "kSettingOptions must list the procedure's settings in their order");

// A setting's option, parsed in the type its function takes (a signed long
// setting, else unsigned), so that a value of the wrong sign is a usage error.
template <typename T> void addTypedOption(CLI::App *cmd, const SettingOption &o, int64_t &value) {
    // Parsing happens in T and the result is widened to int64_t, which holds both 32-bit types
    // without loss. With an unsigned T, "-5" fails to convert and becomes a usage error. The help
    // shows the default that value holds at this moment, so the settings need their defaults
    // before the options are added.
    cmd->add_option_function<T>(o.flag, [&value](const T &v) { value = v; }, o.help)
        ->default_str(std::to_string(value));
}

void addSettingOption(CLI::App *cmd, const SettingOption &o, int64_t &value) {
    // The function's own row decides the sign, so a setting's type is not repeated in the option
    // table. The name must be in the catalogue, as the result is dereferenced at once.
    if (findFunction(o.function)->engine == Engine::Long)
        addTypedOption<int32_t>(cmd, o, value);
    else
        addTypedOption<uint32_t>(cmd, o, value);
}

// "zds4: --points takes 1 to 96000 (ZDS4_BufferStoreNum), not 0" when value is outside the
// limits of the function's row; empty when it is inside.
std::string outsideLimits(const char *flag, std::string_view function, int64_t value) {
    // The function must have a row with at least one range. Names come both with the prefix (from
    // kSettingOptions) and without it (CmnSamplingCycle).
    const FunctionInfo &f = *findFunction(function);
    const Limits l = f.limits().front();
    // Both ends belong to the range: with limits 1 to 96000, 1 and 96000 pass while 0 and 96001
    // give the message. A double holds every 32-bit value exactly, so the comparison does not
    // round.
    if (static_cast<double>(value) >= l.minimum && static_cast<double>(value) <= l.maximum)
        return {};
    return "zds4: " + std::string(flag) + " takes " + limitsText(f) + " (" + f.name + "), not " + std::to_string(value);
}

// "zds4: unknown command X (a, b or c)" for the deepest command that wanted a subcommand and got
// something else; empty when nothing was left over.
// The deepest command given on the line.
const CLI::App *deepestCommand(const CLI::App &app) {
    const CLI::App *at = &app;
    // Goes down one level a round and stops when a round finds no parsed subcommand. For "zds4
    // buffer read" it moves from the app to buffer and then to read.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App *sub : at->get_subcommands())
            if (sub->parsed()) {
                at = sub;
                deeper = true;
                break;
            }
    }
    return at;
}

std::string unknownCommand(const CLI::App &app) {
    const CLI::App *at = deepestCommand(app);
    // Collects the leftovers of the subcommands too, since a mistyped word may be left at any
    // level.
    const std::vector<std::string> left = app.remaining(true);
    // The empty filter returns every declared subcommand, where the call without arguments in
    // deepestCommand returns only the parsed ones.
    const std::vector<const CLI::App *> choices = at->get_subcommands({});
    // A command without subcommands of its own cannot have a mistyped one. The empty result sends
    // the caller on to usageLine.
    if (left.empty() || choices.empty())
        return {};
    std::string line = "zds4: unknown command " + left.front() + " (";
    // The separator goes in front of each name: nothing before the first, " or " before the last,
    // a comma before the others. Three names give "a, b or c", two give "a or b".
    for (size_t i = 0; i < choices.size(); ++i)
        line += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i]->get_name();
    return line + ")";
}

// "zds4 buffer read" for the deepest command given.
std::string commandPath(const CLI::App &app) {
    std::string path;
    // Climbs from the deepest command to the app and puts each name in front: "read", then "buffer
    // read", then "zds4 buffer read".
    for (const CLI::App *at = deepestCommand(app); at; at = at->get_parent())
        path = at->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

// The option parser's complaint in the tool's own words: what was wrong and where to read more.
std::string usageLine(const CLI::ParseError &e, const CLI::App &app) {
    // The patterns follow the English wording of CLI11's messages and must match the whole text. A
    // message that fits none of them is passed on unchanged, so a new wording in the library costs
    // only the friendlier text. Check these patterns when CLI11 is updated.
    const std::string what = e.what();
    std::smatch m;
    std::string line;
    // "Could not convert: --points = -5" becomes "--points takes a whole number from 0, not "-5"".
    // The "from 0" is added only when the rejected text starts with a minus sign; for "abc" it is
    // left out.
    if (std::regex_match(what, m, std::regex("Could not convert: (\\S+) = (.*)")))
        line = m[1].str() + " takes a whole number" + (m[2].str().rfind('-', 0) == 0 ? " from 0" : "") + ", not \"" +
               m[2].str() + "\"";
    else if (std::regex_match(what, m, std::regex("(\\S+): Value (.*) not in range (\\S+) to (\\S+)")))
        line = m[1].str() + " takes " + m[3].str() + " to " + m[4].str() + ", not \"" + m[2].str() + "\"";
    else if (std::regex_match(what, m, std::regex("The following arguments? (?:was|were) not expected: (.*)")))
        line = "unexpected argument " + m[1].str();
    else if (std::regex_match(what, m, std::regex("(\\S+) excludes (\\S+)")))
        line = m[1].str() + " and " + m[2].str() + " cannot be given together";
    else if (std::regex_match(what, m, std::regex("(\\S+): (\\d+) required \\S+ missing")))
        line = m[1].str() + " needs a value";
    else if (std::regex_match(what, m, std::regex("(.*) is required")))
        line = m[1].str() == "A subcommand" ? "a command is required" : m[1].str() + " is required";
    else
        line = what;
    return "zds4: " + line + " (see " + commandPath(app) + " --help)";
}

std::optional<Form> formNamed(const std::string &name) {
    static constexpr std::pair<const char *, Form> kForms[] = {
        {"normal", Form::Normal}, {"binary", Form::Binary}, {"rapid", Form::Rapid}};
    // Case does not matter, so "RAPID" is taken as rapid. An unknown name gives nullopt, and run
    // words the message because it knows which command was given.
    for (const auto &[text, form] : kForms)
        if (strcasecmp(name.c_str(), text) == 0)
            return form;
    return std::nullopt;
}

// {"error": line, "status": status, and for a failed call its function, result and controller code}
void printJsonError(std::ostream &out, const std::string &line, int status, const std::optional<CallOutcome> &call) {
    // One object on one line. The function, result and controller code appear only when a library
    // call failed, so a reader has to treat those three keys as optional.
    out << "{\"error\": " << jsonString(line) << ", \"status\": " << status;
    if (call)
        out << ", \"function\": " << jsonString(call->function) << ", \"result\": " << call->result
            << ", \"controller_error\": " << call->controllerError;
    out << "}\n";
}

} // namespace

// Returns the exit status for the process. An exception that a command throws is turned into a
// status here when it is a Failure or a std::exception.
int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err, bool errIsTerminal) {
    CLI::App app{"zds4: reads and writes the settings of a laser measuring sensor controller, measures, runs\n"
                 "buffering and moves buffered and limit data, through the ZDS4_DLL library.",
                 "zds4"};
    // The same parsing on every system: CLI11 would take "/x.csv" for an option on Windows.
    app.allow_windows_style_options(false);
    // CLI11 copies the footer, the fallthrough setting and the option style into a subcommand when
    // that is created, so these calls have to come before the first add_subcommand.
    app.footer(kExitStatuses);
    // Exactly one command has to be given; with none, parse throws RequiredError, which is handled
    // apart below.
    app.require_subcommand(1);
    // Lets the general options stand after the command as well: in "zds4 get NAME --json" the
    // subcommand does not know --json and passes it up to the app.
    app.fallthrough();
    app.set_version_flag("--version", "zds4 " ZDS4_TOOL_VERSION);

    DeviceOptions device;
    bool trace = false, json = false;
    uint32_t timeout = 0;
    std::string serial;
    auto *deviceOption = app.add_option("--device", serial, "Serial number of the controller to open, or the path of its port (/dev/ttyUSB0)")->type_name("SERIAL|PATH");
    app.add_option("--index", device.index, "Position of the controller in the device list (default 0)")
        ->excludes(deviceOption);
    app.add_flag("--bcc", device.bcc, "Send and check block check characters");
    // The option itself is kept because run later asks whether it was given at all, and only then
    // overrides the timeout in device.
    auto *timeoutOption =
        app.add_option("--timeout", timeout,
                       "Longest wait for a whole reply (and for a write) in ms, default 10000; a long reply gets\n"
                       "its time on the wire at 921600 baud on top (set through the maintenance entry)")
            ->check(CLI::Range(1u, 600000u))
            ->type_name("MS");
    app.add_flag("--trace", trace, "The library's trace on standard error");
    app.add_flag("--json", json, "Output as JSON");

    auto *list = app.add_subcommand("list", "List the controllers with index and serial number");
    bool namesOnly = false;
    auto *functionsCmd = app.add_subcommand("functions", "List the setting, state and action functions with kind, index and limits");
    functionsCmd->add_flag("--names", namesOnly, "Names only, one a line");
    bool longForm = false;
    // excludes looks up --names by its text at once, so that flag has to be added first.
    functionsCmd->add_flag("--long", longForm, "With what each function reads, writes or runs, and what its values are where that is\n"
                                                   "known (what a code of a mode or selection picks, the controller's manual says)")
        ->excludes("--names");

    std::string name, value;
    IndexOptions index;
    auto *get = app.add_subcommand("get", "Read a setting or state: zds4 get HeadSetupMode --head 0");
    get->add_option("NAME", name, "Function name without ZDS4_ (any case), see: zds4 functions")->required();
    addIndexOptions(get, index);
    auto *set = app.add_subcommand("set", "Write a setting or run an action: zds4 set HeadSetupMode 1 --head 0");
    set->add_option("NAME", name, "Function name without ZDS4_ (any case), see: zds4 functions")->required();
    set->add_option("VALUE", value, "The value; for ExecMemCopy SOURCE,DESTINATION,COMMAND")->required();
    addIndexOptions(set, index);

    MeasureOptions measure;
    auto *measureCmd = app.add_subcommand("measure", "Read the measured values of both outputs");
    measureCmd->add_option("--count", measure.count, "Number of readings; 0 until Ctrl-C")->default_val(1);
    measureCmd->add_option("--interval", measure.intervalMs, "Time between readings in ms")->default_val(1000)->type_name("MS");
    measureCmd->add_option("--csv", measure.csv, "Write CSV (sample,time_ms,out1,out2) to FILE, or - for standard output")
        ->type_name("FILE");

    auto *buffer = app.add_subcommand("buffer", "Buffering: run a whole cycle, or read stored points");
    buffer->require_subcommand(1);
    BufferRunOptions runOptions;
    BufferSettings &s = runOptions.settings;
    auto *bufferRun = buffer->add_subcommand(
        "run", "Write the buffering settings, start buffering, wait for the points (with a progress bar on a\n"
               "terminal), stop it and upload the stored points. Ctrl-C stops buffering before zds4 exits.");
    bufferRun->add_option("--cycle", s.samplingCycle, "Sampling cycle code 0-9 (CmnSamplingCycle; default: left as it is)");
    // Flag i writes to s.values[i]; the common order of the tables is what links an option to its
    // setting.
    for (size_t i = 0; i < kSettingOptions.size(); ++i)
        addSettingOption(bufferRun, kSettingOptions[i], s.values[i]);
    bufferRun->add_option("--poll", runOptions.pollMs, "Time between buffer state reads in ms")
        ->default_val(200)
        ->check(CLI::Range(10u, 60000u))
        ->type_name("MS");
    bufferRun->add_option("--max-wait", runOptions.maxWaitS, "Give up (and stop buffering) after this many seconds")
        ->default_val(600)
        ->type_name("S");
    bool noProgress = false;
    bufferRun->add_flag("--no-progress", noProgress, "No progress bar, even on a terminal");
    // These starting values are the real defaults of --form, and they pass through formNamed like
    // a name typed by the user.
    std::string runForm = "rapid", readForm = "rapid";
    addBufferOutputOptions(bufferRun, runOptions.output, runForm);

    uint32_t from = 0, to = 0;
    BufferOutputOptions readOptions;
    auto *bufferRead = buffer->add_subcommand("read", "Read stored points A to B of an output");
    bufferRead->add_option("--from", from, "First point")->required()->type_name("A");
    bufferRead->add_option("--to", to, "Last point")->required()->type_name("B");
    addBufferOutputOptions(bufferRead, readOptions, readForm);

    auto *limit = app.add_subcommand("limit", "Limit data: the four sets upper1, upper2, lower1, lower2 to and from CSV");
    limit->require_subcommand(1);
    // Shared by "limit get" and "limit set". Only one of the two can be parsed in a run, so they
    // cannot overwrite each other's values.
    std::string limitSet, limitFile;
    // Optional, so that a point left out can be told from one that was given, whatever its number.
    std::optional<uint32_t> limitFrom, limitTo;
    auto *limitGet = limit->add_subcommand("get", "Read a limit-data set into a CSV file (point,value); - for standard output");
    limitGet->add_option("SET", limitSet, "upper1, upper2, lower1 or lower2")->required();
    limitGet->add_option("FILE", limitFile, "CSV file, or -")->required();
    limitGet->add_option("--from", limitFrom, "First point (default 1)");
    limitGet->add_option("--to", limitTo, "Last point (default: the number of points buffering stores)");
    auto *limitSetCmd = limit->add_subcommand("set", "Write a limit-data set from a CSV file (point,value, points in a row); - for standard input");
    limitSetCmd->add_option("SET", limitSet, "upper1, upper2, lower1 or lower2")->required();
    limitSetCmd->add_option("FILE", limitFile, "CSV file, or -")->required();

    RecordOptions recordOptions;
    const RecordCommands recordCommands = addRecordCommands(app, recordOptions);

    // Usage errors are found before any output; with --json they are a JSON object too.
    json = std::find(argv, argv + argc, std::string_view("--json")) != argv + argc;
    // The plain line goes to err and the JSON object to out, so a program reading standard output
    // still gets JSON for a usage error. It returns the status, so callers can write "return
    // usage(...)".
    auto usage = [&](const std::string &line) {
        err << line << "\n";
        if (json)
            printJsonError(out, line, kExitUsage, std::nullopt);
        return kExitUsage;
    };
    // The help and the version are output like any other: lost on a full disk, they fail.
    auto written = [&](int) {
        // The argument, app.exit(...), has printed the help or version before this body runs. Its
        // own status is ignored: the result depends only on whether the output could be written.
        try {
            checkWritten(out);
            return static_cast<int>(kExitOk);
        } catch (const Failure &f) {
            err << f.what() << "\n";
            return static_cast<int>(f.status);
        }
    };
    try {
        // The order of the handlers matters: RequiredError and the help and version requests all
        // derive from ParseError, so that handler has to come last or it would report --help as a
        // usage error.
        app.parse(argc, argv);
    } catch (const CLI::RequiredError &e) {
        // A mistyped command is left over unparsed: name it, rather than ask for a command.
        if (const std::string unknown = unknownCommand(app); !unknown.empty())
            return usage(unknown);
        // Nothing was left over, so the command or option really is missing and the parser's own
        // complaint is the right one.
        return usage(usageLine(e, app));
    } catch (const CLI::CallForHelp &e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::CallForAllHelp &e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::CallForVersion &e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::ParseError &e) {
        return usage(usageLine(e, app));
    }
    // Each row ties the text of a --form option to the Form it fills and to the command it belongs
    // to. Pointers are used so that the result lands in the options passed on later.
    for (auto [given, form, command] : {std::tuple{&runForm, &runOptions.output.form, bufferRun},
                                        std::tuple{&readForm, &readOptions.form, bufferRead}}) {
        // A CLI::App converts to true when it was parsed, so the command that was not given is
        // skipped.
        if (!*command)
            continue;
        if (const std::optional<Form> f = formNamed(*given))
            *form = *f;
        else
            return usage("zds4: --form takes normal, binary or rapid, not \"" + *given + "\" (see " +
                         commandPath(app) + " --help)");
    }
    // The buffering settings against their rows' limits before anything is written, so that
    // bad input changes nothing on the controller.
    if (*bufferRun) {
        // Without --cycle there is nothing to check, because the sampling cycle then stays as it
        // is on the controller.
        if (s.samplingCycle)
            if (const std::string bad = outsideLimits("--cycle", "CmnSamplingCycle", *s.samplingCycle); !bad.empty())
                return usage(bad);
        // Covers the settings left at their defaults too, and stops at the first one outside its
        // limits.
        for (size_t i = 0; i < kSettingOptions.size(); ++i)
            if (const std::string bad = outsideLimits(kSettingOptions[i].flag, kSettingOptions[i].function, s.values[i]);
                !bad.empty())
                return usage(bad);
    }

    if (trace)
        sys::setVariable("ZDS4_TRACE", "stderr"); // read by the library at its first trace
    // Else the trace comes back to the tool, which reads the reasons of a failure from it.
    TraceChannel &channel = TraceChannel::instance();
    channel.start();
    channel.beginCommand();
    clearLinkInUse();
    // Configuration the library ignored is said once, on standard error.
    auto warn = [&] {
        for (const std::string &w : channel.takeWarnings())
            err << "zds4: " << w << "\n";
    };
    // An empty text counts as no --device, so device.serial is set only when there is something to
    // look for.
    if (!serial.empty())
        device.serial = serial;
    // Tests whether the option was given, not its value; otherwise the timeout that DeviceOptions
    // starts with stays in force.
    if (*timeoutOption)
        device.timeoutMs = timeout;
    runOptions.progress = !noProgress;
    Output o{out, err, json, errIsTerminal};
    try {
        // The parser has made sure that one command was given, so at most one branch runs. For
        // buffer and limit the subcommands are tested, because the parents do no work of their
        // own.
        if (*list) {
            // An empty list says, after what was ignored, where the tool looked and what to try.
            if (listCommand(o) == 0) {
                // Warnings come first here, so that the hint is the last thing the user reads.
                warn();
                err << "zds4: " << facts::noControllerHint() << "\n";
            }
        }
        else if (*functionsCmd)
            functionsCommand(o, namesOnly, longForm);
        else if (*get)
            getCommand(o, device, name, index);
        else if (*set)
            setCommand(o, device, name, value, index);
        else if (*measureCmd)
            measureCommand(o, device, measure);
        else if (*bufferRun)
            bufferRunCommand(o, device, runOptions);
        else if (*bufferRead)
            bufferReadCommand(o, device, from, to, readOptions);
        else if (*limitGet)
            limitGetCommand(o, device, limitSet, limitFile, limitFrom, limitTo);
        else if (*limitSetCmd)
            limitSetCommand(o, device, limitSet, limitFile);
        else if (*recordCommands.record)
            return recordCommand(o, recordOptions);
        else if (*recordCommands.replay)
            return replayCommand(o, recordOptions);
        // A status of 0 means the output is where it was asked to be.
        checkWritten(out);
        // Comes after checkWritten: if that throws, the handler below prints the warnings instead.
        warn();
        return kExitOk;
    } catch (const Failure &f) {
        // Pushes out what the command has already written, so that it appears before the error
        // when both streams go to the same place. The second flush does the same for the JSON
        // object.
        out.flush();
        warn();
        err << f.what() << "\n";
        if (json)
            printJsonError(out, f.what(), f.status, f.call);
        // The object was written after the first flush and may still be in the buffer.
        out.flush();
        return f.status;
    } catch (const std::exception &e) {
        // Same steps as for a Failure, but such an exception carries neither a status nor a call.
        // The "zds4: " prefix is added here, the status is that of a failed call, and the JSON
        // object has no function, result or controller code.
        out.flush();
        warn();
        err << "zds4: " << e.what() << "\n";
        if (json)
            printJsonError(out, std::string("zds4: ") + e.what(), kExitCallFailed, std::nullopt);
        out.flush();
        return kExitCallFailed;
    }
}

} // namespace zds4::cli

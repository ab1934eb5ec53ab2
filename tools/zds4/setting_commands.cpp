// list, functions, get, set and measure.
#include <chrono>
#include <cstdio>
#include <thread>

#include "calls.h"
#include "catalogue.h"
#include "commands.h"
#include "errors.h"
#include "interrupt.h"
#include "reasons.h"
#include "values.h"

namespace zds4::cli {
namespace {

// Writes a reading of a Dual function in either output form, with the outputs numbered from 1:
// outputs[0] is OUT1. The values go into the JSON unquoted, so decodeDual() has to deliver them in
// a form JSON accepts as numbers.
void printDual(Output &o, const FunctionInfo &f, const CallValue &v) {
    const std::vector<DualOutput> outputs = decodeDual(f, v);
    if (o.json) {
        o.out << "{\"function\": " << jsonString(f.name) << ", \"outputs\": [";
        for (size_t i = 0; i < outputs.size(); ++i) {
            o.out << (i ? ", " : "") << "{\"output\": " << i + 1 << ", \"value\": " << outputs[i].value;
            // states is tested before it is indexed, so an output without states shows its value
            // alone. Of the six positions those with a null name are passed over.
            for (size_t s = 0; outputs[i].states && s < 6; ++s)
                if (kDualStateNames[s])
                    o.out << ", \"" << kDualStateNames[s] << "\": " << outputs[i].states[s];
            o.out << "}";
        }
        o.out << "]}\n";
        return;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        o.out << "OUT" << i + 1 << " " << outputs[i].value;
        for (size_t s = 0; outputs[i].states && s < 6; ++s)
            if (kDualStateNames[s])
                o.out << " " << kDualStateNames[s] << "=" << outputs[i].states[s];
        o.out << "\n";
    }
}

// {"function": ..., "head" or "out": index, "value": value}
void printJson(Output &o, const FunctionInfo &f, uint32_t index, const std::string &value) {
    // value is inserted as it stands, without quotes, so the caller has to pass finished JSON: a
    // number, or an array as setCommand() builds it. The index member is left out for a function
    // that takes no index.
    o.out << "{\"function\": " << jsonString(f.name);
    if (f.index() != IndexKind::None)
        o.out << ", \"" << (f.index() == IndexKind::Head ? "head" : "out") << "\": " << index;
    o.out << ", \"value\": " << value << "}\n";
}

} // namespace

// Returns how many devices were found, so that the caller can tell an empty list from a full one:
// with none, JSON output is "[]" and plain output has no line at all.
size_t listCommand(Output &o) {
    const std::vector<DeviceEntry> devices = listDevices();
    if (o.json) {
        o.out << "[";
        for (size_t i = 0; i < devices.size(); ++i)
            o.out << (i ? ", " : "") << "{\"index\": " << devices[i].index << ", \"serial\": " << jsonString(devices[i].serial) << "}";
        o.out << "]\n";
        return devices.size();
    }
    // A serial number comes from the adapter or the environment: never raw control bytes to a terminal.
    for (const DeviceEntry &d : devices)
        o.out << d.index << "\t" << printable(d.serial) << "\n";
    return devices.size();
}

// "installation mode; 0 to 1", with what the values are where that is known ("buffering state of
// the output; 3 once the configured number of points is stored, 0 to 3").
std::string meaningText(const FunctionInfo &f) {
    // Parts that are empty bring no separator with them. With neither values nor limits just the
    // description is left, or "?" where there is none.
    const model::Setting &m = f.setting();
    const std::string limits = limitsText(f);
    std::string text = m.what.empty() ? "?" : m.what;
    if (!m.values.empty())
        text += "; " + m.values + (limits.empty() ? "" : ", " + limits);
    else if (!limits.empty())
        text += "; " + limits;
    return text;
}

// Three forms, tried in this order: longForm wins over namesOnly when both are set, and with
// neither the full table follows. In JSON each form is one complete array, closed before the
// function returns.
void functionsCommand(Output &o, bool namesOnly, bool longForm) {
    if (longForm) {
        if (o.json)
            o.out << "[";
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last.
        bool first = true;
        for (const FunctionInfo &f : functions()) {
            const model::Setting &m = f.setting();
            if (o.json)
                o.out << (first ? "" : ",") << "\n  {\"name\": " << jsonString(f.shortName())
                      << ", \"setting\": " << jsonString(m.what) << ", \"values\": "
                      << jsonString(m.values) << ", \"text\": " << jsonString(meaningText(f)) << "}";
            else
                o.out << f.shortName() << "  (" << engineName(f.engine) << ", " << directionName(f) << "): " << meaningText(f)
                      << "\n";
            first = false;
        }
        if (o.json)
            o.out << "\n]\n";
        return;
    }
    if (namesOnly) {
        if (o.json)
            o.out << "[";
        bool first = true;
        for (const FunctionInfo &f : functions()) {
            if (o.json)
                o.out << (first ? "" : ", ") << jsonString(f.shortName());
            else
                o.out << f.shortName() << "\n";
            first = false;
        }
        if (o.json)
            o.out << "]\n";
        return;
    }
    // Indexed by the numeric value of IndexKind, so the order has to follow that enum, and a kind
    // added there needs a word here.
    static constexpr const char *kIndex[] = {"-", "head", "out"};
    if (o.json) {
        o.out << "[";
        bool first = true;
        for (const FunctionInfo &f : functions()) {
            o.out << (first ? "" : ",") << "\n  {\"name\": " << jsonString(f.shortName()) << ", \"function\": " << jsonString(f.name)
                  << ", \"ordinal\": " << f.ordinal << ", \"kind\": \"" << engineName(f.engine) << "\", \"index\": \""
                  << kIndex[static_cast<int>(f.index())] << "\", \"direction\": \"" << directionName(f) << "\", \"limits\": [";
            // An array of [minimum, maximum] pairs, one for each range; a function without limits
            // gets an empty array, so the member is there for a reader in any case.
            const std::vector<Limits> limits = f.limits();
            for (size_t i = 0; i < limits.size(); ++i)
                o.out << (i ? ", " : "") << "[" << formatLimit(f.engine, limits[i].minimum) << ", "
                      << formatLimit(f.engine, limits[i].maximum) << "]";
            o.out << "]}";
            first = false;
        }
        o.out << "\n]\n";
        return;
    }
    // The columns before LIMITS take 66 characters when their texts fit, and the line end and
    // closing NUL take two more, which leaves 92 for the limits. snprintf() cuts a longer row, its
    // line end included, so wider columns or longer limits need a larger buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%-28s %7s  %-7s  %-5s  %-10s  %s\n", "NAME", "ORDINAL", "KIND", "INDEX", "DIRECTION", "LIMITS");
    o.out << line;
    for (const FunctionInfo &f : functions()) {
        const std::string limits = f.engine == Engine::Dual ? "(two records of text)" : limitsText(f);
        // The precision passed for the name stops printing after size() characters, so the view
        // need not be followed by a NUL.
        std::snprintf(line, sizeof line, "%-28.*s %7u  %-7s  %-5s  %-10s  %s\n", static_cast<int>(f.shortName().size()),
                      f.shortName().data(), f.ordinal, engineName(f.engine), kIndex[static_cast<int>(f.index())],
                      directionName(f), limits.c_str());
        o.out << line;
    }
}

void getCommand(Output &o, const DeviceOptions &d, const std::string &name, const IndexOptions &indexOptions) {
    // Name, index and direction are settled before the Device is made, so that a mistyped command
    // is refused without any use of the link.
    const FunctionInfo &f = lookUp(name);
    const uint32_t index = chooseIndex(f, indexOptions);
    requireReadable(f);
    Device device(d);
    const CallValue v = readSetting(device, f, index);
    // Comes before the test for JSON because printDual() handles both forms itself.
    if (f.engine == Engine::Dual)
        return printDual(o, f, v);
    if (o.json)
        printJson(o, f, index, valueText(f, v));
    else
        o.out << valueText(f, v) << "\n";
}

void setCommand(Output &o, const DeviceOptions &d, const std::string &name, const std::string &value,
                const IndexOptions &indexOptions) {
    const FunctionInfo &f = lookUp(name);
    const uint32_t index = chooseIndex(f, indexOptions);
    requireWritable(f);
    CallValue v;
    // Parsed ahead of the Device for the same reason: a value that cannot be read is refused
    // before anything could be written.
    parseValue(f, value, v);
    Device device(d);
    writeSetting(device, f, index, v);
    // Plain output says nothing on success; JSON output is always one document, here what was written.
    if (o.json) {
        // A MemCopy value is three numbers and is shown as an array: 1, 2 and 3 give "[1, 2, 3]".
        // The other kinds go through valueText().
        std::string written = "[";
        written.append(std::to_string(v.memCopy[0])).append(", ").append(std::to_string(v.memCopy[1]));
        written.append(", ").append(std::to_string(v.memCopy[2])).append("]");
        printJson(o, f, index, f.kind == Kind::MemCopy ? written : valueText(f, v));
    }
}

void measureCommand(Output &o, const DeviceOptions &d, const MeasureOptions &m) {
    // The pointer is followed without a test, so the catalogue has to keep an entry under exactly
    // this name.
    const FunctionInfo &f = *findFunction("Get2OutMeasureValue");
    Device device(d);
    std::optional<CsvTarget> csv;
    if (m.csv) {
        // Built before the first reading, so that a file that cannot be created ends the run
        // before any measuring.
        csv.emplace(o, *m.csv);
        csv->stream() << "sample,time_ms,out1,out2\n";
    }
    // With the CSV on standard output the JSON is left out, as the two would mix in one stream.
    // With the CSV in a file, both are written.
    const bool json = o.json && !(csv && csv->toStandardOutput());
    // Ctrl-C ends the run after the reading in progress, with the output complete.
    WatchInterrupts watch;
    if (json)
        o.out << "[";
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t sample = 1; m.count == 0 || sample <= m.count; ++sample) {
        if (sample > 1) {
            // Sleep in short steps so that Ctrl-C ends the run promptly.
            const auto due = start + std::chrono::milliseconds(uint64_t{m.intervalMs} * (sample - 1));
            while (std::chrono::steady_clock::now() < due && !interruptRequested())
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    due - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
        }
        // Tested before the first reading as well, so an interrupted run may hold no sample and
        // still write a complete document.
        if (interruptRequested())
            break;
        TraceChannel::instance().restart(); // a run without end keeps only this reading's trace
        CallValue v;
        // Taken before the call, so time_ms tells when a reading was asked for, not when its reply
        // arrived.
        const auto at = std::chrono::steady_clock::now();
        if (const uint32_t r = f.invoke(device.handle(), 0, ZDS4_READ, v, device.bcc()); r != 0) {
            // The array is closed before the failure is reported, so that the readings so far
            // remain valid JSON. What follows relies on callFailed() not returning.
            if (json)
                o.out << "]\n";
            callFailed(f.name, r);
        }
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - start).count();
        const std::vector<DualOutput> outputs = decodeDual(f, v);
        if (csv)
            csv->stream() << sample << "," << ms << "," << outputs[0].value << "," << outputs[1].value << "\n";
        if (json)
            o.out << (sample > 1 ? ",\n " : "") << "{\"sample\": " << sample << ", \"time_ms\": " << ms
                  << ", \"out1\": " << outputs[0].value << ", \"out2\": " << outputs[1].value << "}";
        else if (!csv)
            o.out << "OUT1 " << outputs[0].value << "  OUT2 " << outputs[1].value << "\n";
        // Each reading as it comes; a run without end stops at the first that cannot be written.
        checkWritten(o.out);
        if (csv)
            csv->flush();
    }
    if (json)
        o.out << "]\n";
    // Reached after Ctrl-C too, so the readings taken until then are kept in the CSV file.
    if (csv)
        csv->close();
    // Thrown last, once the JSON is closed and the CSV is in place. A Ctrl-C during the final
    // reading of a counted run also ends here, although no sample is missing.
    if (interruptRequested())
        throw Failure(kExitInterrupted, "zds4: interrupted");
}

} // namespace zds4::cli

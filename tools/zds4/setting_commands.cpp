// list, functions, get, set and measure.
#include <chrono>
#include <cstdio>
#include <thread>

#include "catalogue.h"
#include "commands.h"
#include "errors.h"
#include "interrupt.h"
#include "protocol/setting_meanings.h"
#include "reasons.h"
#include "values.h"

namespace zds4::cli {
namespace {

const FunctionInfo &lookUp(const std::string &name) {
    if (const FunctionInfo *f = findFunction(name))
        return *f;
    std::string line = "zds4: unknown function " + name;
    const std::vector<std::string> near = suggestions(name);
    for (size_t i = 0; i < near.size(); ++i)
        line += (i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ") + near[i];
    line += near.empty() ? " (zds4 functions lists them)" : "?";
    throw Failure(kExitUsage, line);
}

const char *indexOption(IndexKind k) { return k == IndexKind::Head ? "--head" : "--out"; }

// The index the function takes, from the option that belongs to it.
uint32_t chooseIndex(const FunctionInfo &f, const IndexOptions &index) {
    const IndexKind k = f.index();
    if (k == IndexKind::None) {
        if (index.head || index.out)
            throw Failure(kExitUsage, std::string("zds4: ") + f.name + " takes neither --head nor --out");
        return 0;
    }
    const auto &given = k == IndexKind::Head ? index.head : index.out;
    const auto &other = k == IndexKind::Head ? index.out : index.head;
    if (other)
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " takes " + indexOption(k) + ", not " +
                                      indexOption(k == IndexKind::Head ? IndexKind::Out : IndexKind::Head));
    return given.value_or(0);
}

// Why the library may have refused a call with "invalid parameter", as far as the tool can tell.
std::string refusalDetail(const FunctionInfo &f, uint32_t index, const CallValue &v, bool writing) {
    if (f.index() != IndexKind::None && f.kind != Kind::UncheckedRead && index > 1)
        return std::string(f.index() == IndexKind::Head ? "head " : "output ") + std::to_string(index) +
               " does not exist (0 or 1)";
    if (!writing)
        return {};
    const std::vector<Limits> limits = f.limits();
    auto outside = [&](double value, const Limits &l) { return value < l.minimum || value > l.maximum; };
    switch (f.engine) {
    case Engine::Integer:
        if (f.kind == Kind::MemCopy) {
            for (size_t i = 0; i < 3; ++i)
                if (outside(v.memCopy[i], limits[i]))
                    return "byte " + std::to_string(i + 1) + " (" + std::to_string(v.memCopy[i]) + ") outside the limits " +
                           formatLimit(f.engine, limits[i].minimum) + " to " + formatLimit(f.engine, limits[i].maximum);
            return {};
        }
        if (outside(v.integer, limits[0]))
            return std::to_string(v.integer) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Long:
        // The library compares as unsigned numbers: every negative value is outside.
        if (v.longValue < 0 || outside(v.longValue, limits[0]))
            return std::to_string(v.longValue) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Real:
        if (outside(v.real, limits[0]))
            return formatReal(v.real) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Dual: return {};
    }
    return {};
}

// A call that failed; refused for what the user gave (an index or value outside its limits), it is bad input.
[[noreturn]] void refused(const FunctionInfo &f, uint32_t result, const std::string &userFault) {
    if (result == ZDS4_RESULT_INVALID_PARAMETER && !userFault.empty())
        callFailed(f.name, result, userFault, kExitUsage);
    callFailed(f.name, result, result == ZDS4_RESULT_INVALID_PARAMETER ? userFault : std::string());
}

void parseValue(const FunctionInfo &f, const std::string &text, CallValue &v) {
    auto bad = [&](const char *what) {
        throw Failure(kExitUsage, "zds4: " + std::string(f.name) + " takes " + what + ", not \"" + text + "\"");
    };
    if (f.kind == Kind::MemCopy) {
        // source,destination,command
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t comma = text.find(',', start);
            if ((i < 2) != (comma != std::string::npos))
                bad("SOURCE,DESTINATION,COMMAND");
            const auto n = parseUnsigned(std::string_view(text).substr(start, i < 2 ? comma - start : std::string::npos));
            if (!n || *n > 255)
                bad("SOURCE,DESTINATION,COMMAND");
            v.memCopy[i] = static_cast<uint8_t>(*n);
            start = comma + 1;
        }
        return;
    }
    switch (f.engine) {
    case Engine::Integer:
        if (const auto n = parseUnsigned(text))
            v.integer = *n;
        else
            bad("a whole number from 0");
        break;
    case Engine::Long:
        if (const auto n = parseSigned(text))
            v.longValue = *n;
        else
            bad("a whole number");
        break;
    case Engine::Real:
        if (const auto n = parseReal(text))
            v.real = *n;
        else
            bad("a number");
        break;
    case Engine::Dual: bad("no value"); break;
    }
}

// One output of a dual-output record.
struct DualOutput {
    std::string value;
    const char *states = nullptr; // strobe, HI, GO, LO, unused, alarm; null for the two-value record
};

std::vector<DualOutput> decodeDual(const FunctionInfo &f, const CallValue &v) {
    // Per output a measurement text, followed by six state characters in the longer record.
    const size_t block = f.recordLength() / 2;
    std::vector<DualOutput> outputs;
    for (size_t o = 0; o < 2; ++o) {
        const char *at = v.record + o * block;
        constexpr size_t text = facts::kMeasurementTextBytes;
        const auto m = fixedTextMillionths(std::string_view(at, text));
        outputs.push_back({m ? formatMillionths(*m) : std::string(at, text), block > text ? at + text : nullptr});
    }
    return outputs;
}

void printDual(Output &o, const FunctionInfo &f, const CallValue &v) {
    static constexpr const char *kStates[] = {"strobe", "high", "go", "low", nullptr, "alarm"};
    const std::vector<DualOutput> outputs = decodeDual(f, v);
    if (o.json) {
        o.out << "{\"function\": " << jsonString(f.name) << ", \"outputs\": [";
        for (size_t i = 0; i < outputs.size(); ++i) {
            o.out << (i ? ", " : "") << "{\"output\": " << i + 1 << ", \"value\": " << outputs[i].value;
            for (size_t s = 0; outputs[i].states && s < 6; ++s)
                if (kStates[s])
                    o.out << ", \"" << kStates[s] << "\": " << outputs[i].states[s];
            o.out << "}";
        }
        o.out << "]}\n";
        return;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        o.out << "OUT" << i + 1 << " " << outputs[i].value;
        for (size_t s = 0; outputs[i].states && s < 6; ++s)
            if (kStates[s])
                o.out << " " << kStates[s] << "=" << outputs[i].states[s];
        o.out << "\n";
    }
}

std::string valueText(const FunctionInfo &f, const CallValue &v) {
    switch (f.engine) {
    case Engine::Integer: return std::to_string(v.integer);
    case Engine::Long: return std::to_string(v.longValue);
    case Engine::Real: return formatReal(v.real);
    case Engine::Dual: return {};
    }
    return {};
}

// {"function": ..., "head" or "out": index, "value": value}
void printJson(Output &o, const FunctionInfo &f, uint32_t index, const std::string &value) {
    o.out << "{\"function\": " << jsonString(f.name);
    if (f.index() != IndexKind::None)
        o.out << ", \"" << (f.index() == IndexKind::Head ? "head" : "out") << "\": " << index;
    o.out << ", \"value\": " << value << "}\n";
}

} // namespace

void listCommand(Output &o) {
    const std::vector<DeviceEntry> devices = listDevices();
    if (o.json) {
        o.out << "[";
        for (size_t i = 0; i < devices.size(); ++i)
            o.out << (i ? ", " : "") << "{\"index\": " << devices[i].index << ", \"serial\": " << jsonString(devices[i].serial) << "}";
        o.out << "]\n";
        return;
    }
    // A serial number comes from the adapter or the environment: never raw control bytes to a terminal.
    for (const DeviceEntry &d : devices)
        o.out << d.index << "\t" << printable(d.serial) << "\n";
}

// "installation mode; 0 to 1", with what the values are where that is known ("buffering state of
// the output; 3 once the configured number of points is stored, 0 to 3").
std::string meaningText(const FunctionInfo &f) {
    const protocol::SettingMeaning *m = protocol::settingMeaning(f.name);
    const std::string limits = f.engine == Engine::Dual ? std::string() : limitsText(f);
    std::string text(m ? m->setting : std::string_view("?"));
    if (m && !m->values.empty())
        text += "; " + std::string(m->values) + (limits.empty() ? "" : ", " + limits);
    else if (!limits.empty())
        text += "; " + limits;
    return text;
}

void functionsCommand(Output &o, bool namesOnly, bool longForm) {
    if (longForm) {
        if (o.json)
            o.out << "[";
        bool first = true;
        for (const FunctionInfo &f : functions()) {
            const protocol::SettingMeaning *m = protocol::settingMeaning(f.name);
            if (o.json)
                o.out << (first ? "" : ",") << "\n  {\"name\": " << jsonString(f.shortName())
                      << ", \"setting\": " << jsonString(m ? m->setting : "") << ", \"values\": "
                      << jsonString(m ? m->values : "") << ", \"text\": " << jsonString(meaningText(f)) << "}";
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
    static constexpr const char *kIndex[] = {"-", "head", "out"};
    if (o.json) {
        o.out << "[";
        bool first = true;
        for (const FunctionInfo &f : functions()) {
            o.out << (first ? "" : ",") << "\n  {\"name\": " << jsonString(f.shortName()) << ", \"function\": " << jsonString(f.name)
                  << ", \"ordinal\": " << f.ordinal << ", \"kind\": \"" << engineName(f.engine) << "\", \"index\": \""
                  << kIndex[static_cast<int>(f.index())] << "\", \"direction\": \"" << directionName(f) << "\", \"limits\": [";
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
    char line[160];
    std::snprintf(line, sizeof line, "%-28s %7s  %-7s  %-5s  %-10s  %s\n", "NAME", "ORDINAL", "KIND", "INDEX", "DIRECTION", "LIMITS");
    o.out << line;
    for (const FunctionInfo &f : functions()) {
        const std::string limits = f.engine == Engine::Dual ? "(two records of text)" : limitsText(f);
        std::snprintf(line, sizeof line, "%-28.*s %7u  %-7s  %-5s  %-10s  %s\n", static_cast<int>(f.shortName().size()),
                      f.shortName().data(), f.ordinal, engineName(f.engine), kIndex[static_cast<int>(f.index())],
                      directionName(f), limits.c_str());
        o.out << line;
    }
}

void getCommand(Output &o, const DeviceOptions &d, const std::string &name, const IndexOptions &indexOptions) {
    const FunctionInfo &f = lookUp(name);
    const uint32_t index = chooseIndex(f, indexOptions);
    if (!f.readable())
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " cannot be read (write only); use: zds4 set " +
                                      std::string(f.shortName()) + " VALUE");
    Device device(d);
    CallValue v;
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_READ, v, device.bcc()); r != 0)
        refused(f, r, refusalDetail(f, index, v, false));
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
    if (!f.writable())
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " cannot be written (read only); use: zds4 get " +
                                      std::string(f.shortName()));
    CallValue v;
    parseValue(f, value, v);
    Device device(d);
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_WRITE, v, device.bcc()); r != 0)
        refused(f, r, refusalDetail(f, index, v, true));
    // Plain output says nothing on success; JSON output is always one document, here what was written.
    if (o.json)
        printJson(o, f, index,
                  f.kind == Kind::MemCopy ? "[" + std::to_string(v.memCopy[0]) + ", " + std::to_string(v.memCopy[1]) +
                                                ", " + std::to_string(v.memCopy[2]) + "]"
                                          : valueText(f, v));
}

void measureCommand(Output &o, const DeviceOptions &d, const MeasureOptions &m) {
    const FunctionInfo &f = *findFunction("Get2OutMeasureValue");
    Device device(d);
    std::optional<CsvTarget> csv;
    if (m.csv) {
        csv.emplace(o, *m.csv);
        csv->stream() << "sample,time_ms,out1,out2\n";
    }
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
        if (interruptRequested())
            break;
        TraceChannel::instance().restart(); // a run without end keeps only this reading's trace
        CallValue v;
        const auto at = std::chrono::steady_clock::now();
        if (const uint32_t r = f.invoke(device.handle(), 0, ZDS4_READ, v, device.bcc()); r != 0) {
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
    if (csv)
        csv->close();
    if (interruptRequested())
        throw Failure(kExitInterrupted, "zds4: interrupted");
}

} // namespace zds4::cli

// buffer run, buffer read, limit get and limit set.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "commands.h"
#include "errors.h"
#include "interrupt.h"
#include "progress.h"
#include "protocol/buffer_tables.h"
#include "reasons.h"
#include "system.h"
#include "values.h"
#include "zds4_facts/failure_text.h"

namespace zds4::cli {
namespace {

using Clock = std::chrono::steady_clock;


uint32_t read(const Device &device, const char *shortName, uint32_t index) {
    const FunctionInfo &f = *findFunction(shortName);
    CallValue v;
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_READ, v, device.bcc()); r != 0)
        callFailed(f.name, r);
    return v.integer;
}

// The command that reads the same points again, for a failure after they were stored.
std::string readAgainHint(const BufferOutputOptions &b, uint32_t from, size_t count) {
    return "the points stay stored in the controller: zds4 buffer read --from " + std::to_string(from) + " --to " +
           std::to_string(from + count - 1) + " --out " + std::to_string(b.output) + " --form " + formName(b.form) +
           " --csv FILE";
}

// csv, when given, was opened before the points were fetched (so that an unwritable path
// costs no cycle); the points go there, else to standard output.
void writePoints(Output &o, const BufferOutputOptions &b, std::optional<CsvTarget> &csv, uint32_t from,
                 const std::vector<int64_t> &points, const std::string &summary) {
    if (csv) {
        csv->stream() << "point,value\n";
        for (size_t i = 0; i < points.size(); ++i)
            csv->stream() << from + i << "," << formatMillionths(points[i]) << "\n";
        csv->close(points.empty() ? std::string() : readAgainHint(b, from, points.size()));
    }
    if (o.json && !(csv && csv->toStandardOutput())) {
        o.out << "{\"output\": " << b.output + 1 << ", \"form\": \"" << formName(b.form) << "\", \"first_point\": " << from
              << ", \"count\": " << points.size() << ", \"points\": [";
        for (size_t i = 0; i < points.size(); ++i)
            o.out << (i ? ",\n " : "\n ") << "{\"point\": " << from + i << ", \"value\": " << formatMillionths(points[i]) << "}";
        o.out << "]}\n";
    } else if (!csv) {
        for (size_t i = 0; i < points.size(); ++i)
            o.out << from + i << "\t" << formatMillionths(points[i]) << "\n";
    } else if (!csv->toStandardOutput()) {
        o.out << summary << ", " << points.size() << " points written to " << *b.csv << "\n";
    }
    if (!points.empty())
        checkWritten(o.out, "standard output", readAgainHint(b, from, points.size()));
}

void openCsv(Output &o, const BufferOutputOptions &b, std::optional<CsvTarget> &csv) {
    if (b.csv)
        csv.emplace(o, *b.csv);
}

// A range the user named, checked against the row's points before the controller is asked.
void checkRange(uint32_t from, uint32_t to, uint32_t lowest, uint32_t highest) {
    if (from > to)
        throw Failure(kExitUsage, "zds4: --from " + std::to_string(from) + " is after --to " + std::to_string(to));
    if (from < lowest || to > highest)
        throw Failure(kExitUsage, "zds4: points " + std::to_string(from) + " to " + std::to_string(to) +
                                      " are outside " + std::to_string(lowest) + " to " + std::to_string(highest));
}

// Sleeps up to ms, in short steps so that Ctrl-C is seen promptly.
void pause(uint32_t ms) {
    const auto due = Clock::now() + std::chrono::milliseconds(ms);
    while (!interruptRequested() && Clock::now() < due)
        std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(20)));
}

// Stops buffering on every way out of the wait once it was started.
class RunningBuffering {
public:
    explicit RunningBuffering(const Device &device) : device_(device) {}
    ~RunningBuffering() {
        if (!stopped_) {
            CallValue v;
            v.integer = facts::kStopBufferingValue;
            findFunction(facts::kStartBuffering.function)->invoke(device_.handle(), 0, ZDS4_WRITE, v, device_.bcc());
        }
    }
    void stop() {
        stopped_ = true;
        writeInteger(device_, facts::kStartBuffering.function, 0, facts::kStopBufferingValue);
    }

private:
    const Device &device_;
    bool stopped_ = false;
};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// A CSV field in quotes, quotes in it doubled.
std::string csvQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The longest line a point,value file may hold (a point and a value take some twenty characters).
constexpr size_t kLongestLine = 256;

// The next line into line, read no further than one character past kLongestLine, so that a
// file without line ends cannot fill the memory; false at the end of the input.
bool boundedLine(std::istream &in, std::string &line) {
    line.clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
        if (line.size() > kLongestLine)
            return true;
    }
    return !line.empty();
}

uint32_t limitSetIndex(const std::string &set) {
    static constexpr const char *kSets[] = {"upper1", "upper2", "lower1", "lower2"};
    for (uint32_t i = 0; i < 4; ++i)
        if (set == kSets[i])
            return i;
    throw Failure(kExitUsage, "zds4: unknown limit set " + set + " (upper1, upper2, lower1 or lower2)");
}

using LimitFunction = uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, LimitDataRequest *, bool);
constexpr LimitFunction kLimitFunctions[] = {ZDS4_BufferUpperLimit1Data, ZDS4_BufferUpperLimit2Data,
                                             ZDS4_BufferLowerLimit1Data, ZDS4_BufferLowerLimit2Data};
constexpr const char *kLimitFunctionNames[] = {"ZDS4_BufferUpperLimit1Data", "ZDS4_BufferUpperLimit2Data",
                                               "ZDS4_BufferLowerLimit1Data", "ZDS4_BufferLowerLimit2Data"};

// Starts buffering and waits for the points; buffering is stopped on every way out. From its
// start until it is stopped, Ctrl-C stops buffering rather than ending the tool.
void bufferAndWait(Output &o, const Device &device, const BufferRunOptions &run) {
    const uint32_t out = run.output.output;
    WatchInterrupts watch;
    RunningBuffering buffering(device);
    writeInteger(device, facts::kStartBuffering.function, 0, facts::kStartBuffering.value);
    const auto start = Clock::now();
    ProgressBar bar(o, run.progress && o.errIsTerminal);
    const auto points = static_cast<uint32_t>(run.settings.valueOf("ZDS4_BufferStoreNum"));
    for (;;) {
        pause(run.pollMs);
        TraceChannel::instance().restart(); // the trace of this poll only
        if (interruptRequested()) {
            bar.finish();
            buffering.stop();
            // What was stored so far stays in the controller: say how to fetch it.
            const std::optional<uint32_t> stored = storedPoints(device, out);
            throw Failure(kExitInterrupted, "zds4: interrupted; buffering stopped" +
                                                (!stored    ? std::string()
                                                 : *stored  ? "; " + readAgainHint(run.output, 1, *stored)
                                                            : std::string("; no point was stored")));
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const uint32_t state = read(device, "GetBufferState", out);
        const bool full = state == facts::kBufferFullState;
        bar.update(full ? points : read(device, "GetBufferFinalDataPoint", out), points, elapsed);
        if (full)
            break;
        if (elapsed > run.maxWaitS) {
            bar.finish();
            buffering.stop();
            throw Failure(kExitWaitTimedOut, "zds4: buffering did not finish within " + std::to_string(run.maxWaitS) +
                                                 " s (--max-wait); buffering stopped");
        }
    }
    bar.finish();
    buffering.stop();
}

} // namespace

void bufferRunCommand(Output &o, const DeviceOptions &d, const BufferRunOptions &run) {
    const BufferSettings &s = run.settings;
    const uint32_t out = run.output.output;
    std::optional<CsvTarget> csv;
    openCsv(o, run.output, csv);
    Device device(d);
    writeBufferSettings(device, s, out);

    bufferAndWait(o, device, run);
    const uint32_t last = read(device, "GetBufferFinalDataPoint", out);
    const std::vector<int64_t> points = readPoints(device, out, run.output.form, 1, last);
    writePoints(o, run.output, csv, 1, points, "final data point " + std::to_string(last));
}

void bufferReadCommand(Output &o, const DeviceOptions &d, uint32_t from, uint32_t to, const BufferOutputOptions &b) {
    const buffer::BufferDataRow &row = buffer::kBufferDataTable[b.form == Form::Normal   ? buffer::kNormalRow
                                                                : b.form == Form::Rapid ? buffer::kRapidRow
                                                                                        : buffer::kBinaryRow];
    checkRange(from, to, row.lowestPoint, row.highestPoint);
    std::optional<CsvTarget> csv;
    openCsv(o, b, csv);
    Device device(d);
    // A refusal of the range the user named is bad input, not a failed call.
    const std::vector<int64_t> points = readPoints(device, b.output, b.form, from, to, kExitUsage);
    writePoints(o, b, csv, from, points, "points " + std::to_string(from) + " to " + std::to_string(to));
}

void limitGetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file,
                     std::optional<uint32_t> from, std::optional<uint32_t> to) {
    const uint32_t row = limitSetIndex(set);
    const buffer::LimitDataRow &limits = buffer::kLimitDataTable[row];
    if (from && to)
        checkRange(*from, *to, limits.lowestPoint, limits.highestPoint);
    CsvTarget csv(o, file);
    Device device(d);
    const uint32_t first = from.value_or(1);
    // By default the points the buffering stores: the limits apply to them.
    const uint32_t last = to ? *to : read(device, "BufferStoreNum", 0);
    checkRange(first, last, limits.lowestPoint, limits.highestPoint);
    const size_t n = size_t{last} - first + 1;
    std::vector<char> data(n * facts::kLimitPointBytes + 1);
    LimitDataRequest request{first, last, data.data()};
    if (const uint32_t r = kLimitFunctions[row](device.handle(), ZDS4_READ, &request, device.bcc()); r != 0)
        callFailed(kLimitFunctionNames[row], r, "points " + std::to_string(first) + " to " + std::to_string(last));
    csv.stream() << "point,value\n";
    for (size_t i = 0; i < n; ++i) {
        const std::string_view text(data.data() + i * facts::kLimitPointBytes, facts::kLimitPointBytes);
        // The library moves limit texts unchecked; show one that is no number as it came.
        const auto m = fixedTextMillionths(text);
        csv.stream() << first + i << "," << (m ? formatMillionths(*m) : csvQuoted(printable(text))) << "\n";
    }
    csv.close();
}

void limitSetCommand(Output &, const DeviceOptions &d, const std::string &set, const std::string &file) {
    const uint32_t row = limitSetIndex(set);
    const buffer::LimitDataRow &limits = buffer::kLimitDataTable[row];
    std::ifstream fileStream;
    if (file != "-") {
        // A device or a FIFO could feed lines for ever (/dev/zero): regular files only.
        std::error_code error;
        const auto status = std::filesystem::status(sys::pathOf(file), error);
        if (error)
            throw Failure(kExitFile, "zds4: cannot read " + file + ": " + error.message());
        if (!std::filesystem::is_regular_file(status))
            throw Failure(kExitFile, "zds4: cannot read " + file + ": not a regular file (give a CSV file, or - for standard input)");
        fileStream.open(sys::pathOf(file));
        if (!fileStream)
            throw Failure(kExitFile, "zds4: cannot read " + file + ": " + std::strerror(errno));
    }
    std::istream &in = file == "-" ? std::cin : fileStream;
    // point,value lines, an optional header first; the points must follow one another.
    // Spreadsheets may begin their CSV with a byte order mark and capitalise the header.
    std::string texts;
    uint32_t first = 0;
    uint64_t expected = 0; // the point after the last; 64 bits, so that none wraps to a valid one
    std::string line;
    for (unsigned lineNo = 1; boundedLine(in, line); ++lineNo) {
        if (line.size() > kLongestLine)
            throw Failure(kExitUsage, "zds4: " + file + ":" + std::to_string(lineNo) + ": line longer than " +
                                          std::to_string(kLongestLine) + " characters");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (line.empty() || (lineNo == 1 && startsWithIgnoringCase(line, "point")))
            continue;
        auto bad = [&](const std::string &why) {
            throw Failure(kExitUsage, "zds4: " + file + ":" + std::to_string(lineNo) + ": " + why);
        };
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            bad("expected point,value");
        const auto point = parseUnsigned(std::string_view(line).substr(0, comma));
        const auto value = parseMillionths(std::string_view(line).substr(comma + 1));
        if (!point)
            bad("the point is not a whole number");
        if (!value)
            bad("the value is not a number with at most six decimals");
        const auto text = measurementText(*value);
        if (!text)
            bad("the value is beyond +-999.999999");
        if (texts.empty())
            first = *point;
        else if (*point != expected)
            bad("point " + std::to_string(*point) + " does not follow point " + std::to_string(expected - 1));
        // Stop at the first point the set cannot hold, whatever follows.
        if (*point < limits.lowestPoint || *point > limits.highestPoint)
            bad("point " + std::to_string(*point) + " is outside " + std::to_string(limits.lowestPoint) + " to " +
                std::to_string(limits.highestPoint));
        expected = uint64_t{*point} + 1;
        texts += *text;
    }
    if (texts.empty())
        throw Failure(kExitUsage, "zds4: " + file + " holds no point,value lines");
    Device device(d);
    const auto last = static_cast<uint32_t>(expected - 1);
    LimitDataRequest request{first, last, texts.data()};
    if (const uint32_t r = kLimitFunctions[row](device.handle(), ZDS4_WRITE, &request, device.bcc()); r != 0)
        callFailed(kLimitFunctionNames[row], r, "points " + std::to_string(first) + " to " + std::to_string(last));
}

} // namespace zds4::cli

/*
 * Plays the controller's side of the frame protocol in memory: request bytes go in and reply bytes
 * are appended to a string. receive() cuts frames from the pending bytes, handleFrame() checks
 * shape, BCC, command and target, and execute() hands the data to a read, write, buffer or limit
 * routine. Stored values live in switchable banks, system settings in one global set. Measurements
 * are computed from the clock and a seed, so buffered points can be filled in late, when a request
 * needs them. Queued faults replace or spoil replies on their way out.
 */
#include "zds4_sim/controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

#include "protocol/buffer_tables.h"
#include "protocol/frame_codec.h"

namespace zds4::sim {
namespace {

// Zero stands for success inside the model and is not sent as an error code.
constexpr ErrorCode kOk = static_cast<ErrorCode>(0);
constexpr unsigned kTargets = 6; // target characters "0" to "5"
constexpr size_t kMaxPending = 2u << 20; // larger than the longest limit-data write
// An unfinished frame whose next byte is later than this was abandoned by its
// writer; waiting on would take the next writer's requests for its rest.
constexpr uint64_t kFrameGapMicros = 5000000;

// Sampling cycles of the codes 0-9 of "WSP", in microseconds.
constexpr uint64_t kCycleMicros[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};

constexpr size_t kPointDigits = 5;                            // each point number of a range
constexpr size_t kRange = 2 * kPointDigits;                     // first and last point of a range
constexpr size_t kText = buffer::kMeasurementTextLength;        // a measurement or limit text

constexpr char kUpperDefault[] = "+999.999999";
constexpr char kLowerDefault[] = "-999.999999";

// The rows the model consults while measuring and buffering.
struct KeyRows {
    const Setting *offset, *span, *upper, *lower, *cycle, *rate, *storeNum, *selfStop;
};

// Looked up once, on first use. A missing mnemonic aborts in named(), so the pointers are not
// null.
const KeyRows &keyRows() {
    static const KeyRows rows = [] {
        const Catalogue &c = Catalogue::instance();
        return KeyRows{&c.named("WML"), &c.named("WMK"), &c.named("WHL"), &c.named("WLL"),
                       &c.named("WSP"), &c.named("WBR"), &c.named("WBC"), &c.named("WSS")};
    }();
    return rows;
}

// A mixer without state: equal input gives equal output, while neighbouring sample numbers give
// unrelated values. This makes the noise repeatable for a seed.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The caller must have checked that the text holds digits. The longest field passed here has ten,
// far from overflowing 64 bits.
uint64_t digits(std::string_view s) {
    uint64_t v = 0;
    for (char c : s)
        v = v * 10 + static_cast<uint64_t>(c - '0');
    return v;
}

// Fills from the right with leading zeros, so 42 in width 5 gives "00042". Digits beyond the width
// are dropped, and the width must not exceed the 20 characters of buf.
void appendDigits(std::string &out, uint64_t v, unsigned width) {
    char buf[20];
    for (unsigned i = width; i-- > 0;) {
        buf[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    out.append(buf, width);
}

// Ends the frame that starts at from with its trailer.
void appendTrailer(std::string &out, size_t from, bool bcc) {
    // The size is taken before the string grows, because the trailer is written behind that many
    // bytes. The data pointer is fetched after growing, as the resize may move the text.
    const size_t size = out.size() - from;
    out.resize(out.size() + frame::kTrailerSize);
    frame::writeTrailer(out.data() + from, size, bcc);
}

void appendError(std::string &out, ErrorCode code, bool bcc) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const size_t from = out.size();
    // The code goes out as two hexadecimal digits, high half first: 0x1A becomes "1A".
    const auto c = static_cast<uint8_t>(code);
    out.append("%EE!", frame::kHeaderSize);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
    appendTrailer(out, from, bcc);
}

// Whether the request asked for BCC; a malformed field counts as "**".
bool requestHasBcc(std::string_view f) {
    // For a text shorter than a trailer this wraps round, but the size test in the next line then
    // keeps it from being used.
    const size_t at = f.size() - frame::kTrailerSize; // the BCC field
    return f.size() >= frame::kTrailerSize && isUpperHex(f[at]) && isUpperHex(f[at + 1]);
}

// Turns a checked text into millionths: "-012.500000" has 012 at position 1 and 500000 at position
// 5, which gives -12500000.
int64_t parseFixed(std::string_view f) {
    const int64_t magnitude = static_cast<int64_t>(digits(f.substr(1, 3)) * 1000000 + digits(f.substr(5, 6)));
    return f[0] == '-' ? -magnitude : magnitude;
}

// End of the frame that starts the pending bytes, or npos while incomplete.
// A limit-data write carries its length in its range, and its texts are not
// searched for CR.
size_t frameEnd(std::string_view p) {
    if (p.size() >= frame::kRequestDataOffset + kRange && p.compare(0, frame::kHeaderSize, "%EE#") == 0 &&
        frame::isDigitField(p.data() + frame::kRequestDataOffset, kRange)) {
        const Command cmd = Catalogue::instance().find(p.substr(frame::kMnemonicOffset, frame::kMnemonicLength));
        if (cmd.setting && cmd.setting->engine == Engine::LimitData && cmd.write) {
            const uint64_t top = digits(p.substr(frame::kRequestDataOffset, kPointDigits));
            const uint64_t end = digits(p.substr(frame::kRequestDataOffset + kPointDigits, kPointDigits));
            // A bad range falls through to the search for CR, so the request still ends somewhere
            // and limitData() can answer it with an error.
            if (top >= 1 && top <= end && end <= Controller::kMaxStoredPoints) {
                // Both points count, so a range of 00003 to 00007 carries five texts.
                const size_t length = frame::kRequestOverhead + kRange + kText * (end - top + 1);
                return p.size() >= length ? length : std::string::npos;
            }
        }
    }
    const size_t cr = p.find(frame::kCR);
    return cr == std::string_view::npos ? std::string::npos : cr + 1;
}

} // namespace

uint64_t steadyMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Writes exactly 11 characters and no terminating zero, so callers append with a length. Values
// are held to three whole digits; -12500000 gives "-012.500000".
void formatFixed(int64_t v, char out[11]) {
    v = std::clamp<int64_t>(v, -999999999, 999999999);
    out[0] = v < 0 ? '-' : '+';
    uint64_t m = static_cast<uint64_t>(v < 0 ? -v : v);
    for (int i = 10; i >= 5; --i, m /= 10)
        out[i] = static_cast<char>('0' + m % 10);
    out[4] = '.';
    for (int i = 3; i >= 1; --i, m /= 10)
        out[i] = static_cast<char>('0' + m % 10);
}

Controller::Controller(uint32_t seed, MicroClock clock) : seed_(seed), clock_(std::move(clock)) { reset(); }

void Controller::reset() {
    // The banks and the global set share one layout, with a place for each setting and target, so
    // that slot() and value() use the same index for both.
    const size_t size = Catalogue::instance().settings().size() * kTargets;
    for (auto &bank : banks_) {
        bank.assign(size, 0);
        initialize(bank, true, 0xF);
    }
    global_.assign(size, 0);
    initialize(global_, false, 0xF);
    activeBank_ = 0;
    copySource_ = copyDestination_ = 0;
    buffering_ = Buffering{};
    for (auto &set : limits_)
        set.clear();
    faults_.clear();
    pending_.clear();
    lastByteMicros_ = 0;
}

// Sets start values in one vector. banked selects the settings kept in banks and its opposite the
// system settings, while scopeMask has one bit per scope value. Places that belong to the other
// kind of vector are left as they are.
void Controller::initialize(std::vector<int64_t> &bank, bool banked, int scopeMask) {
    const auto &settings = Catalogue::instance().settings();
    for (size_t i = 0; i < settings.size(); ++i) {
        const Setting &s = settings[i];
        if ((s.scope == Scope::System) == banked || !(scopeMask & (1 << static_cast<int>(s.scope))))
            continue;
        for (unsigned t = 0; t < kTargets; ++t)
            bank[i * kTargets + t] = s.initial;
    }
}

int64_t &Controller::slot(const Setting &s, char target) {
    // Setting 10 on target '4' lies at 10 * 6 + 4 = 64. The target must be '0' to '5', which
    // handleFrame() ensures through servesTarget().
    const size_t i = Catalogue::instance().indexOf(s) * kTargets + static_cast<size_t>(target - '0');
    return s.scope == Scope::System ? global_[i] : banks_[activeBank_][i];
}

int64_t Controller::value(const Setting &s, char target) const {
    const size_t i = Catalogue::instance().indexOf(s) * kTargets + static_cast<size_t>(target - '0');
    return s.scope == Scope::System ? global_[i] : banks_[activeBank_][i];
}

uint64_t Controller::periodMicros() const {
    const int64_t code = value(*keyRows().cycle, '5');
    return kCycleMicros[std::clamp<int64_t>(code, 0, 9)];
}

// Samples count from the clock's zero, not from the start of the controller: at a cycle of 200 us,
// one second is sample 5000.
uint64_t Controller::currentSample() const { return clock_() / periodMicros(); }

// The result depends on nothing but the seed and the arguments, which lets advanceBuffering() work
// out a past sample at a later time.
int64_t Controller::measurementAt(unsigned output, uint64_t sample, uint64_t period) const {
    // A slow wave per output with a little seeded noise: OUT1 2 +- 5 over 4 s,
    // OUT2 -1 +- 3 over 6 s; the noise is +-0.0005.
    const double t = static_cast<double>(sample * period) * 1e-6;
    const double wave = output == 0 ? 2.0 + 5.0 * std::sin(2 * std::numbers::pi * t / 4.0)
                                    : -1.0 + 3.0 * std::sin(2 * std::numbers::pi * t / 6.0 + 1.0);
    // Seed, output and sample take separate bits while the sample stays below 2^32, so the two
    // outputs get different noise.
    const uint64_t h = mix((static_cast<uint64_t>(seed_) << 33) ^ (static_cast<uint64_t>(output) << 32) ^ sample);
    const int64_t noise = static_cast<int64_t>(h % 1001) - 500;
    return std::llround(wave * 1e6) + noise;
}

int64_t Controller::currentMeasurement(unsigned output) const {
    const char target = static_cast<char>('3' + output);
    const int64_t raw = measurementAt(output, currentSample(), periodMicros());
    // The span is a factor in millionths. A raw 2000000 with span 500000 gives 1000000, and an
    // offset of 100000 makes it 1100000, that is 1.1.
    const double span = static_cast<double>(value(*keyRows().span, target)) * 1e-6;
    const int64_t v = std::llround(static_cast<double>(raw) * span) + value(*keyRows().offset, target);
    return std::clamp<int64_t>(v, -999999999, 999999999);
}

// Takes a copy of the cycle, rate, count, offsets and spans, so that writes to those settings
// during a run do not change its points. Points of the previous run are dropped.
void Controller::startBuffering() {
    Buffering &b = buffering_;
    const KeyRows &k = keyRows();
    b.operating = b.started = true;
    b.periodMicros = periodMicros();
    // The rate code is a power of two: code 3 stores one sample out of 8.
    b.step = 1u << std::clamp<int64_t>(value(*k.rate, '5'), 0, 15);
    b.target = static_cast<uint32_t>(std::clamp<int64_t>(value(*k.storeNum, '5'), 1, kMaxStoredPoints));
    b.selfStop = value(*k.selfStop, '0') != 0;
    b.startMicros = clock_();
    b.startSample = b.startMicros / b.periodMicros;
    for (unsigned o = 0; o < 2; ++o) {
        const char target = static_cast<char>('3' + o);
        b.outputs[o] = {value(*k.offset, target), value(*k.span, target)};
        b.points[o].clear();
        b.points[o].reserve(b.target);
    }
}

// Nothing runs in the background: this adds the points that have fallen due since the last call,
// so it has to run before buffer state or points are read. The two outputs grow together, and the
// size of the first stands for both.
void Controller::advanceBuffering() {
    Buffering &b = buffering_;
    if (!b.started || b.points[0].size() >= b.target)
        return;
    const uint64_t interval = b.periodMicros * b.step;
    const uint64_t now = clock_();
    // With a cycle of 200 us and a step of 8 a point falls due each 1600 us, so 5000 us after the
    // start there are 3. The comparison keeps a clock that has not passed the start from wrapping
    // the unsigned difference.
    const uint64_t due = std::min<uint64_t>(b.target, now > b.startMicros ? (now - b.startMicros) / interval : 0);
    for (uint64_t k = b.points[0].size(); k < due; ++k) {
        // The sample follows from the point's number and not from the time of the call, so the
        // stored values do not depend on how often the buffer is polled. The first point lies one
        // step after the start.
        const uint64_t sample = b.startSample + (k + 1) * b.step;
        for (unsigned o = 0; o < 2; ++o) {
            const double span = static_cast<double>(b.outputs[o].span) * 1e-6;
            const int64_t raw = measurementAt(o, sample, b.periodMicros);
            const int64_t v = std::llround(static_cast<double>(raw) * span) + b.outputs[o].offset;
            b.points[o].push_back(static_cast<int32_t>(std::clamp<int64_t>(v, -999999999, 999999999)));
        }
    }
    // started stays set, so that bufferState() still reports a full buffer after the self-stop.
    if (b.points[0].size() >= b.target && b.selfStop)
        b.operating = false;
}

// Returns 0 when no run is started, 1 before the first point, 2 while filling and 3 when full. A
// stopped run reports 0 even though its points can still be read.
uint32_t Controller::bufferState() {
    advanceBuffering();
    const Buffering &b = buffering_;
    if (!b.started)
        return 0;
    if (b.points[0].size() >= b.target)
        return 3;
    return b.points[0].empty() ? 1 : 2;
}

// The reference shows the live buffer, and the next startBuffering() empties it. Points stay
// readable after a stop.
const std::vector<int32_t> &Controller::storedPoints(unsigned output) {
    advanceBuffering();
    return buffering_.points[output & 1];
}

// Sets 0 and 1 are upper limits, the others lower ones, and points count from 1. An empty set has
// not been written and gives the widest limit, which no clamped measurement passes.
int64_t Controller::limitValue(unsigned set, uint32_t point) const {
    const bool upper = set < 2;
    if (limits_[set].empty())
        return upper ? 999999999 : -999999999;
    const std::string_view text = std::string_view(limits_[set]).substr((point - 1) * kText, kText);
    if (!frame::isFixedPoint(text.data()))
        return upper ? INT64_MAX : INT64_MIN; // not a value: never beyond it
    return parseFixed(text);
}

uint32_t Controller::judgeCount(unsigned output, unsigned set) {
    const std::vector<int32_t> &points = storedPoints(output);
    uint32_t count = 0;
    for (uint32_t i = 0; i < points.size(); ++i) {
        const int64_t limit = limitValue(set, i + 1);
        // A point equal to its limit is not counted.
        if (set < 2 ? points[i] > limit : points[i] < limit)
            ++count;
    }
    return count;
}

void Controller::copyOutput(char from, char to) {
    const auto &settings = Catalogue::instance().settings();
    std::vector<int64_t> &bank = banks_[activeBank_];
    // Commands and computed values have no stored value to copy, so the copy is confined to stored
    // output settings, and to the active bank.
    for (size_t i = 0; i < settings.size(); ++i)
        if (settings[i].scope == Scope::Output && settings[i].role == Role::Stored)
            bank[i * kTargets + static_cast<size_t>(to - '0')] = bank[i * kTargets + static_cast<size_t>(from - '0')];
}

// Takes bytes in pieces of whatever size: one call may complete no frame, or several. Replies are
// appended to out, and the result is the largest pace that a slow-bytes fault asked for, or 0.
uint32_t Controller::receive(const uint8_t *data, size_t size, std::string &out) {
    const uint64_t now = clock_();
    if (now > lastByteMicros_ + kFrameGapMicros)
        pending_.clear();
    lastByteMicros_ = now;
    pending_.append(reinterpret_cast<const char *>(data), size);
    uint32_t pace = 0;
    size_t start = 0;
    while (start < pending_.size()) {
        // Bytes before a header, such as the rest of a frame whose sender went
        // away, are no request; skip them when a header follows before the CR.
        if (pending_.compare(start, 4, "%EE#") != 0) {
            const size_t header = pending_.find("%EE#", start);
            const size_t cr = pending_.find(frame::kCR, start);
            // Without a CR, cr is npos, the largest value, so a header found later in the bytes is
            // taken in that case too.
            if (header != std::string::npos && header < cr)
                start = header;
        }
        const size_t length = frameEnd(std::string_view(pending_).substr(start));
        if (length == std::string::npos)
            break;
        const std::string_view frame = std::string_view(pending_).substr(start, length);
        // Marks where this reply starts, so that the faults and the backlog limit below leave
        // earlier replies in out alone.
        const size_t replyAt = out.size();
        Fault *fault = faults_.empty() ? nullptr : &faults_.front();
        // An error-code fault answers in place of the request, which is not carried out. The other
        // kinds let it run first and then spoil the reply, so a write takes effect even when its
        // reply is dropped.
        if (fault && fault->kind == Fault::Kind::ErrorCode)
            appendError(out, static_cast<ErrorCode>(fault->value), requestHasBcc(frame));
        else
            handleFrame(frame, out);
        if (fault) {
            switch (fault->kind) {
            case Fault::Kind::NoReply: out.resize(replyAt); break;
            case Fault::Kind::CutReply: out.resize(std::min(out.size(), replyAt + fault->value)); break;
            case Fault::Kind::WrongBcc:
                // The last three bytes are two BCC characters and CR. "**" becomes "00", and
                // otherwise the first character is swapped for a different one, so the field no
                // longer matches.
                if (out.size() >= replyAt + 3) {
                    char *field = out.data() + out.size() - 3;
                    if (field[0] == '*')
                        field[0] = field[1] = '0';
                    else
                        field[0] = field[0] == '0' ? '1' : '0';
                }
                break;
            case Fault::Kind::SlowBytes: pace = std::max(pace, fault->value); break;
            case Fault::Kind::ErrorCode: break;
            }
            // The fault is removed after its last reply. A count of 0 matches neither branch and
            // keeps the fault in place.
            if (fault->replies == 1)
                faults_.pop_front();
            else if (fault->replies > 1)
                --fault->replies;
        }
        // Drops the whole reply instead of cutting it, though the request has already been carried
        // out.
        if (out.size() > kMaxReplyBacklog)
            out.resize(replyAt);
        start += length;
    }
    // The consumed bytes are removed after the loop because the frame views point into this
    // string. An unfinished frame stays for the next call.
    pending_.erase(0, start);
    if (pending_.size() > kMaxPending) {
        pending_.clear();
        appendError(out, ErrorCode::MalformedFrame, false);
    }
    return pace;
}

// The result is empty while the frame is incomplete, and bytes left by an earlier call are still
// put in front of it.
std::string Controller::exchange(std::string_view frame) {
    std::string out;
    receive(reinterpret_cast<const uint8_t *>(frame.data()), frame.size(), out);
    return out;
}

// The checks run from the outside in: shape, BCC, command, target, then the data in execute(). The
// first failure decides the error code, and the reply carries a BCC if the request had one.
void Controller::handleFrame(std::string_view f, std::string &out) {
    const size_t n = f.size();
    if (n < frame::kRequestOverhead || f.compare(0, frame::kHeaderSize, "%EE#") != 0 || f[n - 1] != frame::kCR) {
        appendError(out, ErrorCode::MalformedFrame, requestHasBcc(f));
        return;
    }
    const size_t bccAt = n - frame::kTrailerSize;
    bool bcc = false;
    if (f[bccAt] == '*' && f[bccAt + 1] == '*') {
        bcc = false;
    } else if (isUpperHex(f[bccAt]) && isUpperHex(f[bccAt + 1])) {
        bcc = true;
        char expected[2];
        frame::bccOf(reinterpret_cast<const uint8_t *>(f.data()), bccAt, expected);
        if (expected[0] != f[bccAt] || expected[1] != f[bccAt + 1]) {
            appendError(out, ErrorCode::BccMismatch, true);
            return;
        }
    } else {
        appendError(out, ErrorCode::MalformedFrame, false);
        return;
    }
    const std::string_view mnemonic = f.substr(frame::kMnemonicOffset, frame::kMnemonicLength);
    const char target = f[frame::kTargetOffset];
    const Command cmd = Catalogue::instance().find(mnemonic);
    ErrorCode code = kOk;
    const size_t replyAt = out.size();
    if (!cmd.setting) {
        code = ErrorCode::UnknownCommand;
    } else if (!servesTarget(cmd.setting->scope, target)) {
        code = ErrorCode::WrongTarget;
    } else {
        out.append("%EE$", frame::kHeaderSize);
        out.append(mnemonic);
        code = execute(cmd, target, f.substr(frame::kRequestDataOffset, n - frame::kRequestOverhead), out);
    }
    if (code != kOk) {
        // The reply header and mnemonic were appended before execute() ran, so they are taken back
        // to make room for the error frame.
        out.resize(replyAt);
        appendError(out, code, bcc);
        return;
    }
    appendTrailer(out, replyAt, bcc);
}

ErrorCode Controller::execute(const Command &cmd, char target, std::string_view data, std::string &out) {
    const Setting &s = *cmd.setting;
    switch (s.engine) {
    case Engine::Integer:
    case Engine::Real:
    case Engine::Long:
        // A successful write adds no data, which leaves a reply of header, mnemonic and trailer.
        if (cmd.write)
            return writeSetting(s, target, data);
        if (!data.empty())
            return ErrorCode::MalformedData;
        return readSetting(s, target, out);
    case Engine::DualOutput:
        if (!data.empty())
            return ErrorCode::MalformedData;
        return readSetting(s, target, out);
    case Engine::BufferData: return bufferData(s, target, data, out);
    case Engine::LimitData: return limitData(cmd, data, out);
    }
    return ErrorCode::UnknownCommand;
}

// Parses the data in the engine's format, checks the range and only then acts on the role, so a
// rejected write changes nothing.
ErrorCode Controller::writeSetting(const Setting &s, char target, std::string_view data) {
    int64_t v = 0;
    if (s.engine == Engine::Integer) {
        if (data.size() != 5 || !frame::isDigitField(data.data(), 5))
            return ErrorCode::MalformedData;
        v = static_cast<int64_t>(digits(data));
    } else if (s.engine == Engine::Real) {
        if (data.size() != 11 || !frame::isFixedPoint(data.data()))
            return ErrorCode::MalformedData;
        v = parseFixed(data);
    } else {
        if (data.size() != 11 || !frame::isSigned10(data.data()))
            return ErrorCode::MalformedData;
        v = static_cast<int64_t>(digits(data.substr(1)));
        if (data[0] == '-')
            v = -v;
    }
    // The roles below use the value as a bank number or an array index, so they rely on the
    // table's limits being applied here.
    if (v < s.minimum || v > s.maximum)
        return ErrorCode::OutOfRange;

    switch (s.role) {
    case Role::Stored: slot(s, target) = v; break;
    case Role::OutConfigCopy:
        if (v == 1)
            copyOutput('3', '4');
        else if (v == 2)
            copyOutput('4', '3');
        break;
    case Role::MemoryChange: activeBank_ = static_cast<unsigned>(v); break;
    case Role::MemoryCopySource: copySource_ = static_cast<uint32_t>(v); break;
    case Role::MemoryCopyDestination: copyDestination_ = static_cast<uint32_t>(v); break;
    case Role::MemoryCopyCommand:
        // Source and destination come from two earlier writes. The copy replaces the whole
        // destination bank; with equal numbers it does nothing.
        if ((v == 1 || v == 2) && copySource_ != copyDestination_)
            banks_[copyDestination_] = banks_[copySource_];
        break;
    case Role::MemoryInitialize:
        if (v == 1) {
            for (auto &bank : banks_)
                initialize(bank, true, 0xF);
            initialize(global_, false, 0xF);
        } else {
            // Indexed by the written value: 0 resets the active bank in full, while 2, 3 and 4
            // reset a single scope of it. Value 1 is handled above, so its entry is not used.
            constexpr int kMasks[] = {0xF, 0, 1 << 0, 1 << 1, 1 << 2};
            initialize(banks_[activeBank_], true, kMasks[v]);
        }
        break;
    case Role::BufferingOperation:
        if (v == 1) {
            startBuffering();
        } else {
            // Points that fell due before the stop must be added first, because advanceBuffering()
            // does nothing once started is cleared.
            advanceBuffering();
            buffering_.operating = buffering_.started = false;
        }
        break;
    default: break; // commands without lasting effect
    }
    return kOk;
}

ErrorCode Controller::readSetting(const Setting &s, char target, std::string &out) {
    // Target '3' is output 0 and '4' is output 1; the remaining targets fall to output 0.
    const unsigned output = target >= '3' ? static_cast<unsigned>(target - '3') & 1 : 0;
    auto judged = [&](int which) { // 1 HI, 0 GO, -1 LO
        const int64_t v = currentMeasurement(output);
        // The high limit is tested first, so a value lying beyond both limits counts as HI. A
        // value equal to a limit is GO.
        const int j = v > value(*keyRows().upper, target) ? 1 : v < value(*keyRows().lower, target) ? -1 : 0;
        return j == which ? 1 : 0;
    };
    int64_t v = 0;
    switch (s.role) {
    case Role::Stored: v = slot(s, target); break;
    case Role::MeasureValue: v = currentMeasurement(output); break;
    case Role::LightIntensity:
        // Gives 300 to 699, steady for a given seed, sample and target.
        v = 300 + static_cast<int64_t>(mix(seed_ ^ (currentSample() << 2) ^ static_cast<uint64_t>(target)) % 400);
        break;
    case Role::StrobeState: v = 1; break;
    case Role::HighState: v = judged(1); break;
    case Role::GoState: v = judged(0); break;
    case Role::LowState: v = judged(-1); break;
    case Role::MemoryChange: v = activeBank_; break;
    case Role::BufferingOperation:
        // A run with self-stop may have filled up since the last request, which shows only after
        // the points are brought up to date.
        advanceBuffering();
        v = buffering_.operating ? 1 : 0;
        break;
    case Role::BufferState: v = bufferState(); break;
    case Role::FinalDataPoint: v = static_cast<int64_t>(storedPoints(output).size()); break;
    case Role::TriggerCount: v = storedPoints(output).empty() ? 0 : 1; break;
    case Role::JudgeCount: v = judgeCount(output, s.set); break;
    case Role::BothMeasureValues:
    case Role::BothOutputsAll:
        // Each output gives 11 characters, plus six flags for the longer record: 22 or 34
        // characters together. This text is complete, so the case returns before the number
        // formatting below.
        for (unsigned o = 0; o < 2; ++o) {
            const char t = static_cast<char>('3' + o);
            const int64_t m = currentMeasurement(o);
            char text[11];
            formatFixed(m, text);
            out.append(text, 11);
            if (s.role == Role::BothOutputsAll) {
                const bool hi = m > value(*keyRows().upper, t);
                const bool lo = !hi && m < value(*keyRows().lower, t);
                out.push_back('1'); // strobe
                out.push_back(hi ? '1' : '0');
                out.push_back(!hi && !lo ? '1' : '0');
                out.push_back(lo ? '1' : '0');
                out.push_back('0'); // not used
                out.push_back('0'); // alarm
            }
        }
        return kOk;
    default: v = 0; break; // alarm and external outputs stay off
    }
    if (s.engine == Engine::Integer) {
        // The field has five digits, so the value is held to what fits instead of losing its
        // leading digits.
        appendDigits(out, static_cast<uint64_t>(std::clamp<int64_t>(v, 0, 99999)), 5);
    } else if (s.engine == Engine::Real) {
        char text[11];
        formatFixed(v, text);
        out.append(text, 11);
    } else {
        // A sign and ten digits make up the same 11 characters that writeSetting() expects for
        // this engine.
        out.push_back(v < 0 ? '-' : '+');
        appendDigits(out, static_cast<uint64_t>(v < 0 ? -v : v), 10);
    }
    return kOk;
}

ErrorCode Controller::bufferData(const Setting &s, char target, std::string_view data, std::string &out) {
    if (data.size() != kRange || !frame::isDigitField(data.data(), kRange))
        return ErrorCode::MalformedData;
    const uint64_t top = digits(data.substr(0, kPointDigits));
    const uint64_t end = digits(data.substr(kPointDigits, kPointDigits));
    if (top < static_cast<uint64_t>(s.minimum) || end > static_cast<uint64_t>(s.maximum) || top > end)
        return ErrorCode::OutOfRange;
    const std::vector<int32_t> &points = storedPoints(static_cast<unsigned>(target - '3'));
    // storedPoints() has just added the points due by now. A range that reaches past them is
    // refused as a whole, not answered in part.
    if (end > points.size())
        return ErrorCode::BeyondStoredPoints;
    char text[kText];
    switch (s.role) {
    case Role::BufferNormal:
        out.reserve(out.size() + kText * (end - top + 1) + frame::kTrailerSize);
        for (uint64_t p = top; p <= end; ++p) {
            formatFixed(points[p - 1], text);
            out.append(text, kText);
        }
        break;
    case Role::BufferRapid:
        // The first point is sent in full, the others as signed differences in millionths without
        // padding: 2000000, 2000150 and 1999900 become "+002.000000+150-250".
        formatFixed(points[top - 1], text);
        out.append(text, kText);
        for (uint64_t p = top + 1; p <= end; ++p) {
            const int64_t d = static_cast<int64_t>(points[p - 1]) - points[p - 2];
            out.push_back(d < 0 ? '-' : '+');
            out.append(std::to_string(d < 0 ? -d : d));
        }
        break;
    default: // binary: most significant byte first
        for (uint64_t p = top; p <= end; ++p) {
            const auto u = static_cast<uint32_t>(points[p - 1]);
            // Negative values go out in two's complement, and 1000000 as 00 0F 42 40. A data byte
            // can equal CR, so the length has to be taken from the range: four bytes per point.
            const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                                   static_cast<char>(u)};
            out.append(bytes, 4);
        }
        break;
    }
    return kOk;
}

ErrorCode Controller::limitData(const Command &cmd, std::string_view data, std::string &out) {
    const Setting &s = *cmd.setting;
    if (data.size() < kRange || !frame::isDigitField(data.data(), kRange))
        return ErrorCode::MalformedData;
    const uint64_t top = digits(data.substr(0, kPointDigits));
    const uint64_t end = digits(data.substr(kPointDigits, kPointDigits));
    if (top < static_cast<uint64_t>(s.minimum) || end > static_cast<uint64_t>(s.maximum) || top > end)
        return ErrorCode::OutOfRange;
    const size_t n = end - top + 1;
    std::string &set = limits_[s.set];
    if (!cmd.write) {
        if (data.size() != kRange)
            return ErrorCode::MalformedData;
        // A set that has not been written takes no storage and is answered with the default text
        // for its kind.
        if (set.empty()) {
            const char *text = s.set < 2 ? kUpperDefault : kLowerDefault;
            for (size_t i = 0; i < n; ++i)
                out.append(text, kText);
        } else {
            out.append(set, (top - 1) * kText, n * kText);
        }
        return kOk;
    }
    // The texts must fill the range exactly; a shorter or longer write is refused before the set
    // is touched.
    if (data.size() != kRange + kText * n)
        return ErrorCode::MalformedData;
    // The first write fills the whole set with defaults, so that each point has its fixed position
    // and unwritten points still read as defaults.
    if (set.empty()) {
        const char *text = s.set < 2 ? kUpperDefault : kLowerDefault;
        set.reserve(kMaxStoredPoints * kText);
        for (unsigned i = 0; i < kMaxStoredPoints; ++i)
            set.append(text, kText);
    }
    // Replaces texts of the same total length, so the set keeps its size. The texts are stored as
    // sent; limitValue() deals with those that are not numbers.
    set.replace((top - 1) * kText, n * kText, data.substr(kRange));
    return kOk;
}

} // namespace zds4::sim

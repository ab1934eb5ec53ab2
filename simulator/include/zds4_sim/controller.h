// The simulated controller: takes request frames as bytes, keeps its settings
// in 16 memory banks, measures, buffers, and composes the replies.
//
// Buffering rate: the controller samples every sampling cycle (common setting
// "RSP"/"WSP", codes 0-9: 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000 and
// 20000 us; 200 us after initialisation) and, while buffering, stores one
// point every 2^r samples, r being the buffering rate ("RBR"/"WBR", 0-15).
// With the console's buffering procedure (rate 0, sampling cycle untouched)
// its 10000 points take 10000 x 200 us = 2 s.
//
// Commands and what they do here:
//   WMC n      makes bank n the active one; RMC reads the active bank.
//   WSF/WDF/WCF  source, destination, command: WCF 1 or 2 copies the source
//              bank to the destination bank, WCF 0 copies nothing.
//   WIN c      0 active bank, 1 every bank and the system settings,
//              2 head, 3 output, 4 common settings of the active bank.
//   WWR c      acknowledged (the model keeps no separate saved copy).
//   WOC c      1 copies OUT1's settings to OUT2, 2 OUT2's to OUT1, others none.
//   WBS 1/0    starts (restarts) and stops buffering; RBS reads it.
// Buffer state ("RTS"): 0 not buffering, 1 started and no point stored yet,
// 2 storing, 3 the configured number of points stored. With self stop
// ("WSS" 1) the operation ends by itself at 3. Stopping keeps the stored
// points readable; the final data point ("RLD") is their number.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zds4_sim/catalogue.h"
#include "zds4_sim/error_codes.h"

namespace zds4::sim {

// Microseconds on a monotonic clock; tests can drive their own.
using MicroClock = std::function<uint64_t()>;
uint64_t steadyMicros();

struct Fault {
    enum class Kind : uint8_t {
        NoReply,   // the request is carried out, nothing is sent back
        CutReply,  // only the first `value` bytes of the reply are sent
        WrongBcc,  // the reply's BCC field is spoiled
        ErrorCode, // the request is refused with error code `value`
        SlowBytes, // the reply bytes come `value` microseconds apart
    };
    Kind kind;
    uint32_t value = 0;
    uint32_t replies = 1; // how many replies it affects; 0 = until cleared
};

class Controller {
public:
    static constexpr unsigned kBanks = 16;
    static constexpr unsigned kMaxStoredPoints = 96000;
    // Reply bytes `receive` lets wait in `out` (several of the longest
    // replies); a reply that finds it full is lost, its request carried out.
    static constexpr size_t kMaxReplyBacklog = 4u << 20;

    explicit Controller(uint32_t seed = 1, MicroClock clock = steadyMicros);

    // Takes request bytes as they arrive and appends the reply of every
    // complete frame to `out`; the rest of a frame that waited more than 5 s
    // for them is dropped. Returns the microseconds between reply bytes that
    // an injected fault asks for (0: send at once).
    uint32_t receive(const uint8_t *data, size_t size, std::string &out);
    // One complete frame, CR included; faults apply.
    std::string exchange(std::string_view frame);

    void injectFault(const Fault &fault) { faults_.push_back(fault); }
    void clearFaults() { faults_.clear(); }
    void setClock(MicroClock clock) { clock_ = std::move(clock); }
    // Back to the state after power-on with every bank initialised.
    void reset();

    // Introspection for tests and tools.
    unsigned activeBank() const { return activeBank_; }
    int64_t value(const Setting &s, char target) const;
    // Stored buffered points of an output, in millionths.
    const std::vector<int32_t> &storedPoints(unsigned output);
    // The measurement value of an output at the given sample of a sampling
    // cycle of periodMicros, in millionths.
    int64_t measurementAt(unsigned output, uint64_t sample, uint64_t periodMicros) const;

private:
    struct OutputSnapshot {
        int64_t offset; // millionths
        int64_t span;   // millionths (1000000 = 1)
    };
    struct Buffering {
        bool operating = false;  // RBS
        bool started = false;    // since the last start, until stopped
        uint64_t startMicros = 0;
        uint64_t startSample = 0;
        uint64_t periodMicros = 200;
        uint32_t step = 1;       // samples per stored point
        uint32_t target = 0;     // points to store
        bool selfStop = false;
        std::array<OutputSnapshot, 2> outputs{};
        std::array<std::vector<int32_t>, 2> points;
    };

    void handleFrame(std::string_view frame, std::string &out);
    // Composes the reply into out, or an error code.
    ErrorCode execute(const Command &cmd, char target, std::string_view data, std::string &body);
    ErrorCode writeSetting(const Setting &s, char target, std::string_view data);
    ErrorCode readSetting(const Setting &s, char target, std::string &body);
    ErrorCode bufferData(const Setting &s, char target, std::string_view data, std::string &body);
    ErrorCode limitData(const Command &cmd, std::string_view data, std::string &body);

    int64_t &slot(const Setting &s, char target);
    void initialize(std::vector<int64_t> &bank, bool banked, int scopeMask);
    void copyOutput(char from, char to);
    uint64_t periodMicros() const;
    uint64_t currentSample() const;
    int64_t currentMeasurement(unsigned output) const;
    void startBuffering();
    void advanceBuffering();
    uint32_t bufferState();
    uint32_t judgeCount(unsigned output, unsigned set);
    int64_t limitValue(unsigned set, uint32_t point) const;

    uint32_t seed_;
    MicroClock clock_;
    std::deque<Fault> faults_;
    std::string pending_; // request bytes not yet forming a frame
    uint64_t lastByteMicros_ = 0;

    std::array<std::vector<int64_t>, kBanks> banks_; // banked settings per target
    std::vector<int64_t> global_;                    // system settings per target
    unsigned activeBank_ = 0;
    uint32_t copySource_ = 0;
    uint32_t copyDestination_ = 0;
    Buffering buffering_;
    // Limit-data texts per set, 11 characters per point; empty until written.
    std::array<std::string, 4> limits_;
};

// Formats millionths as sign, three digits, '.', six digits (clamped to the field).
void formatFixed(int64_t millionths, char out[11]);

} // namespace zds4::sim

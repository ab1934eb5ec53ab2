// Every setting, state and action function from the one function list, run
// against the in-process simulator: reads give back what writes stored, on
// each target, at both ends of the row's limits, with and without BCC.
#include <cmath>
#include <cstring>

#include "e2e_support.h"
#include "protocol/frame_codec.h"
#include "zds4_sim/catalogue.h"

namespace zds4::e2e {
namespace {

using sim::Catalogue;
using sim::Engine;
using sim::Role;
using sim::Setting;

namespace engine_of {
// ZDS4_FUNCTION pastes the list's engine column after engine_of::, so each name here has to match
// the spelling used in that column; Dual is the one that differs from its enumerator.
constexpr Engine Integer = Engine::Integer, Real = Engine::Real, Long = Engine::Long, Dual = Engine::DualOutput;
}

// A row value in the caller's type: millionths become doubles for real rows.
template <typename T> T asValue(int64_t v) {
    // The stored -12500000 becomes -12.5 for a real row and stays a plain integer for the others.
    // Both operands of the division are exact, so the result is rounded once, which lets the tests
    // compare doubles with EXPECT_EQ.
    if constexpr (std::is_same_v<T, double>)
        return static_cast<double>(v) / 1e6;
    else
        return static_cast<T>(v);
}

// Roles whose reads give back the last value written.
bool readsBackWrites(const Setting &s) {
    // Rows with another role are left out of the write and read-back part of readWrite, because a
    // value read from them need not be the one just written.
    return s.role == Role::Stored || s.role == Role::MemoryChange || s.role == Role::BufferingOperation;
}

// Each line of the function list ends up in one of the checks here or in a macro of the test
// below: row finds the limits, readWrite or readOnly makes the calls. The functions run one after
// another on the same open controller, so settings left by one row are still there for the next.
class EveryFunction : public SimulatedController {
protected:
    const Setting &row(Engine e, int r) {
        // The list's engine and row number must name an existing catalogue row, as the reference
        // is taken from this pointer.
        const Setting *s = Catalogue::instance().at(e, static_cast<uint8_t>(r));
        EXPECT_NE(s, nullptr);
        return *s;
    }

    // (handle, [index,] io, T*, bcc) for both directions.
    template <typename Call> void readWrite(const char *name, const Setting &s, unsigned indexes, Call call) {
        using T = std::remove_pointer_t<typename Call::value_type>;
        // The second pass starts with the minimum that the first one left at index 0, so its write
        // of the maximum has to take effect again for the read to match.
        for (bool bcc : {false, true}) {
            if (!s.read) { // a command: writes go through, reads are refused before sending
                T v = asValue<T>(s.minimum);
                EXPECT_EQ(call(0, ZDS4_WRITE, &v, bcc), 0u) << name;
                // Result 5 is the library's own refusal, as opposed to 4, which reports an error
                // from the controller.
                EXPECT_EQ(call(0, ZDS4_READ, &v, bcc), 5u) << name;
                continue;
            }
            if (!readsBackWrites(s))
                continue;
            // Each target keeps its own value: the first index gets the maximum, the other the minimum.
            for (unsigned i = 0; i < indexes; ++i) {
                // The writes to both indexes finish before the first read. If two targets shared
                // one value, the minimum written to index 1 would replace the maximum at index 0
                // and the loop below would notice.
                T v = asValue<T>(i == 0 ? s.maximum : s.minimum);
                EXPECT_EQ(call(i, ZDS4_WRITE, &v, bcc), 0u) << name << " index " << i;
            }
            for (unsigned i = 0; i < indexes; ++i) {
                T v{};
                EXPECT_EQ(call(i, ZDS4_READ, &v, bcc), 0u) << name << " index " << i;
                EXPECT_EQ(v, asValue<T>(i == 0 ? s.maximum : s.minimum)) << name << " index " << i;
            }
            // Index 0 has held the maximum so far; this takes it to the other limit. For a
            // function without an index it is the one place where the minimum is tried.
            T v = asValue<T>(s.minimum);
            EXPECT_EQ(call(0, ZDS4_WRITE, &v, bcc), 0u) << name;
            EXPECT_EQ(call(0, ZDS4_READ, &v, bcc), 0u) << name;
            EXPECT_EQ(v, asValue<T>(s.minimum)) << name;
        }
    }

    // T is passed explicitly because the lambda takes its pointer as auto and therefore has no
    // value type to deduce.
    template <typename T, typename Call> void readOnly(const char *name, const Setting &s, Call call) {
        for (bool bcc : {false, true})
            for (unsigned i = 0; i < 2; ++i) {
                // Starts one step above the limit, so a call that returns 0 without storing a
                // value fails the upper comparison. For a real row with a maximum of 999.999999
                // the start is 1000.0.
                T v = asValue<T>(s.maximum + 1);
                EXPECT_EQ(call(i, &v, bcc), 0u) << name;
                EXPECT_GE(v, asValue<T>(s.minimum)) << name;
                EXPECT_LE(v, asValue<T>(s.maximum)) << name;
            }
    }
};

// The call wrappers carry the value type so that readWrite can name it.
template <typename T, typename F> struct Caller {
    using value_type = T *;
    F f;
    uint32_t operator()(unsigned i, uint32_t io, T *v, bool bcc) const { return f(i, io, v, bcc); }
};
// T has to be given by the caller while F is deduced, since a lambda's type cannot be written out.
template <typename T, typename F> Caller<T, F> caller(F f) { return {f}; }

// Declared without a body because it appears just inside decltype: overload resolution on the
// function's address yields T. This shape is handle, index, io, pointer, bcc.
template <typename T> T valueTypeOf(uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, uint32_t, T *, bool));
// The shape with one number fits two kinds, a fixed read/write where the number is io and an
// indexed read where it is the index.
template <typename T> T valueTypeOf(uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, T *, bool));

// The macros below are the kinds that the list can name. Including the list expands each entry
// into a block that calls its kind, so a new entry is tested without a change here, and a kind
// without a macro does not compile.
TEST_F(EveryFunction, ReadsGiveBackWhatWritesStored) {
#define IndexedReadWrite(name, s)                                                                                 \
    readWrite(#name, s, 2, caller<decltype(valueTypeOf(&name))>([&](unsigned i, uint32_t io, auto *v, bool bcc) { \
                  return name(h, i, io, v, bcc);                                                                  \
              }))
// One target, so the index that readWrite passes is dropped and the loops over indexes run once.
#define FixedReadWrite(name, s)                                                                                   \
    readWrite(#name, s, 1, caller<decltype(valueTypeOf(&name))>([&](unsigned, uint32_t io, auto *v, bool bcc) {   \
                  return name(h, io, v, bcc);                                                                     \
              }))
#define IndexedRead(name, s)                                                                                      \
    readOnly<decltype(valueTypeOf(&name))>(#name, s, [&](unsigned i, auto *v, bool bcc) { return name(h, i, v, bcc); })
#define UncheckedRead(name, s) IndexedRead(name, s)
// The value is passed by value, which leaves a read nowhere to put its result; the library answers
// 5 to it. The write therefore has no read-back here.
#define IndexedByValue(name, s)                                                                                   \
    do {                                                                                                          \
        for (unsigned i = 0; i < 2; ++i) {                                                                        \
            EXPECT_EQ(name(h, i, ZDS4_WRITE, static_cast<uint32_t>(s.maximum), true), 0u) << #name;               \
            EXPECT_EQ(name(h, i, ZDS4_READ, 0, true), 5u) << #name;                                               \
        }                                                                                                         \
    } while (0)
// These functions have no io parameter. The row's minimum must be accepted and the first number
// above its maximum refused by the library with 5.
#define FixedWrite(name, s)                                                                                       \
    do {                                                                                                          \
        for (bool bcc : {false, true}) {                                                                          \
            uint32_t command = static_cast<uint32_t>(s.minimum);                                                  \
            EXPECT_EQ(name(h, &command, bcc), 0u) << #name;                                                       \
            command = static_cast<uint32_t>(s.maximum + 1);                                                       \
            EXPECT_EQ(name(h, &command, bcc), 5u) << #name;                                                       \
        }                                                                                                         \
    } while (0)
// The buffer is filled with a marker and is one byte longer than a 34-character record, so
// record[dataLength] still shows '#' if the call wrote neither a terminator nor more data. A
// longer row would need a larger buffer.
#define DualRead(name, s)                                                                                         \
    do {                                                                                                          \
        for (bool bcc : {false, true}) {                                                                          \
            char record[35];                                                                                      \
            std::memset(record, '#', sizeof record);                                                              \
            EXPECT_EQ(name(h, record, bcc), 0u) << #name;                                                         \
            EXPECT_EQ(record[s.dataLength], '#') << #name << " writes only its record";                           \
            EXPECT_TRUE(frame::isFixedPoint(record)) << #name;                                                    \
        }                                                                                                         \
    } while (0)
// The limits of the row are not used, since the request is three bytes rather than one value. A
// copy from bank 0 to bank 1 is accepted, while 16 as the destination is refused with 5.
#define MemCopy(name, s)                                                                                          \
    do {                                                                                                          \
        (void)s;                                                                                                  \
        const uint8_t request[3] = {0, 1, 1};                                                                     \
        EXPECT_EQ(name(h, request, true), 0u) << #name;                                                           \
        const uint8_t refused[3] = {0, 16, 1};                                                                    \
        EXPECT_EQ(name(h, refused, false), 5u) << #name;                                                          \
    } while (0)
// The braces give each entry its own s. The ordinal and target columns are not used by this test.
#define ZDS4_FUNCTION(ordinal, name, engine, rowNumber, target, kind)                                             \
    {                                                                                                             \
        const Setting &s = row(engine_of::engine, rowNumber);                                                     \
        kind(name, s);                                                                                            \
    }
#include "protocol/functions.inc"
#undef IndexedReadWrite
#undef FixedReadWrite
#undef IndexedRead
#undef UncheckedRead
#undef IndexedByValue
#undef FixedWrite
#undef DualRead
#undef MemCopy
}

} // namespace
} // namespace zds4::e2e

// The facts are the library's own: every width equals the one of its tables,
// and every procedure write names a function of its list with the argument
// list the row says and a value within that setting's limits. Nothing here
// runs; the build fails when a fact drifts.
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/point_widths.h"

#include <string_view>

#include "protocol/buffer_tables.h"
#include "protocol/setting_tables.h"

namespace zds4::facts {
namespace {

static_assert(kNormalPointBytes == buffer::kMeasurementTextLength);
static_assert(kRapidPointBytes == buffer::kRapidTextLength);
static_assert(kBinaryPointBytes == buffer::kBinaryValueLength);
static_assert(kLimitPointBytes == buffer::kMeasurementTextLength);
// Rows 0 and 1 of the dual-output table are matched to the two record sizes by position, so
// swapping them there stops the build.
static_assert(kTwoOutMeasureRecordBytes == exchange::kDualOutputSettings[0].dataLength);
static_assert(kOutAllRecordBytes == exchange::kDualOutputSettings[1].dataLength);
// Pins the order of the enumerators to the library's row numbers: swapping two of them fails here
// even though the widths still match.
static_assert(static_cast<std::size_t>(PointForm::Normal) == buffer::kNormalRow);
static_assert(static_cast<std::size_t>(PointForm::Rapid) == buffer::kRapidRow);
static_assert(static_cast<std::size_t>(PointForm::Binary) == buffer::kBinaryRow);
// The facts give a single range for all the buffered-data reads, so every row of the table has to
// carry it.
constexpr bool pointRangesAgree = [] {
    for (const buffer::BufferDataRow &row : buffer::kBufferDataTable)
        if (row.lowestPoint != kLowestBufferPoint || row.highestPoint != kHighestBufferPoint)
            return false;
    return true;
}();
static_assert(pointRangesAgree, "kLowestBufferPoint and kHighestBufferPoint differ from the buffer table");

// The macro below pastes the function list's words after Engine:: and Kind::, so the enumerators
// must be spelled as the list spells them; a word without an enumerator does not compile.
enum class Engine { Integer, Real, Long, Dual };
enum class Kind { IndexedReadWrite, IndexedRead, UncheckedRead, IndexedByValue, FixedReadWrite, FixedWrite, DualRead, MemCopy };

struct ListedFunction {
    std::string_view name;
    Engine engine;
    uint32_t row;
    Kind kind;
};

constexpr ListedFunction kListed[] = {
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) {#name, Engine::engine, row, Kind::kind},
#include "protocol/functions.inc"
};

// The first entry with the write's name decides; a name that is not in the list is refused.
constexpr bool writeFits(const ProcedureWrite &write) {
    for (const ListedFunction &f : kListed) {
        if (f.name != write.function)
            continue;
        const Kind expected = write.index == ProcedureIndex::Output ? Kind::IndexedReadWrite : Kind::FixedReadWrite;
        if (f.kind != expected)
            return false;
        if (f.engine != Engine::Integer && f.engine != Engine::Long)
            return false;
        // A row number counts within its engine's own table, so the engine has to pick the table
        // first.
        const auto &limits = f.engine == Engine::Integer ? exchange::kIntegerSettings[f.row] : exchange::kLongSettings[f.row];
        // The sign is tested before the casts, because -1 would turn into 4294967295 and could
        // pass under a large maximum.
        return write.value >= 0 && static_cast<uint32_t>(write.value) >= limits.minimum &&
               static_cast<uint32_t>(write.value) <= limits.maximum;
    }
    return false;
}

constexpr bool everyWriteFits = [] {
    for (const ProcedureWrite &write : kBufferingProcedureWrites)
        if (!writeFits(write))
            return false;
    // kStartBuffering is the last row and kBufferingSettings all those before it, so a row added
    // after the start would put the start among the settings.
    return std::string_view(kStartBuffering.function) == "ZDS4_ExecBuffering";
}();
static_assert(everyWriteFits, "a buffering procedure write that the function list or its limits refuse");

} // namespace
} // namespace zds4::facts

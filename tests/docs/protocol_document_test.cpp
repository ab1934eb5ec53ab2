// The protocol document is written for people who build a client of their own: its table of commands
// must name every command the library sends, with its target, as the library's tables have them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/buffer_tables.h"
#include "protocol/setting_tables.h"

namespace {

using namespace zds4;

struct Row {
    std::string read, write, target;
};

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" `");
    const auto last = s.find_last_not_of(" `");
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first, last - first + 1));
}

// The rows of the document's command table, by function name: | ordinal | name | read | write | target | value |
std::map<std::string, Row> documentedCommands() {
    std::ifstream in(ZDS4_SOURCE_DIR "/docs/protocol.md");
    std::map<std::string, Row> rows;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0)
            inSection = line == "## Every command";
        if (!inSection || line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream split(line.substr(1));
        for (std::string cell; std::getline(split, cell, '|');)
            cells.push_back(trimmed(cell));
        if (cells.size() >= 5 && cells[1].rfind("ZDS4_", 0) == 0)
            rows[cells[1]] = {cells[2], cells[3], cells[4]};
    }
    return rows;
}

std::string orDash(const char *mnemonic) { return mnemonic ? mnemonic : "—"; }

const char *kTargetNames[] = {"system", "head A", "head B", "OUT1", "OUT2", "both"};

std::string targetText(char first, bool indexed) {
    const int t = first - '0';
    std::string text = std::string(1, first) + " " + kTargetNames[t];
    if (indexed)
        text += std::string(", ") + static_cast<char>(first + 1) + " " + kTargetNames[t + 1];
    return text;
}

enum Kind { IndexedReadWrite, IndexedRead, UncheckedRead, IndexedByValue, FixedReadWrite, FixedWrite, DualRead, MemCopy };
enum Engine { Integer, Real, Long, Dual };

// What the library sends for one function of its list.
Row sentBy(Engine engine, int row, char target, Kind kind) {
    Row sent;
    if (engine == Dual) {
        sent = {exchange::kDualOutputSettings[row].read, "—", ""};
    } else if (kind == MemCopy) {
        // Three writes on consecutive rows: source, destination, copy command.
        const auto &t = exchange::kIntegerSettings;
        sent = {"—", std::string(t[row].write) + ", " + t[row + 1].write + ", " + t[row + 2].write, ""};
    } else {
        const exchange::IntegerSetting integer = engine == Integer ? exchange::kIntegerSettings[row]
                                                 : engine == Long  ? exchange::kLongSettings[row]
                                                                   : exchange::IntegerSetting{};
        const char *read = engine == Real ? exchange::kRealSettings[row].read : integer.read;
        const char *write = engine == Real ? exchange::kRealSettings[row].write : integer.write;
        const bool reads = kind != FixedWrite;
        const bool writes = kind != IndexedRead && kind != UncheckedRead;
        sent = {reads ? orDash(read) : "—", writes ? orDash(write) : "—", ""};
    }
    const bool indexed = kind == IndexedReadWrite || kind == IndexedRead || kind == IndexedByValue;
    sent.target = kind == UncheckedRead ? std::string(1, target) + " + index" : targetText(target, indexed);
    return sent;
}

std::map<std::string, Row> commandsTheLibrarySends() {
    std::map<std::string, Row> sent;
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) sent[#name] = sentBy(engine, row, target, kind);
#include "protocol/functions.inc"
#undef ZDS4_FUNCTION
    const char *uploads[] = {"ZDS4_GetBufferDataNormal", "ZDS4_GetBufferDataRapid", "ZDS4_GetBufferBinaryData"};
    const std::size_t uploadRows[] = {buffer::kNormalRow, buffer::kRapidRow, buffer::kBinaryRow};
    for (std::size_t i = 0; i < 3; ++i)
        sent[uploads[i]] = {buffer::kBufferDataTable[uploadRows[i]].mnemonic, "—", targetText('3', true)};
    const char *limits[] = {"ZDS4_BufferUpperLimit1Data", "ZDS4_BufferUpperLimit2Data", "ZDS4_BufferLowerLimit1Data",
                            "ZDS4_BufferLowerLimit2Data"};
    for (std::size_t i = 0; i < 4; ++i)
        sent[limits[i]] = {buffer::kLimitDataTable[i].readMnemonic, buffer::kLimitDataTable[i].writeMnemonic,
                           targetText('0', false)};
    return sent;
}

TEST(ProtocolDocument, NamesEveryCommandTheLibrarySendsWithItsTarget) {
    const auto documented = documentedCommands();
    ASSERT_FALSE(documented.empty()) << "no command table under \"## Every command\" in docs/protocol.md";
    for (const auto &[name, sent] : commandsTheLibrarySends()) {
        const auto row = documented.find(name);
        if (row == documented.end()) {
            ADD_FAILURE() << name << " is missing from docs/protocol.md";
            continue;
        }
        EXPECT_EQ(row->second.read, sent.read) << name << ": read command";
        EXPECT_EQ(row->second.write, sent.write) << name << ": write command";
        EXPECT_EQ(row->second.target, sent.target) << name << ": target";
    }
}

TEST(ProtocolDocument, NamesNoFunctionThatSendsNothing) {
    const auto sent = commandsTheLibrarySends();
    for (const auto &[name, row] : documentedCommands())
        EXPECT_TRUE(sent.count(name)) << name << " is in docs/protocol.md's command table but sends no command";
}

} // namespace

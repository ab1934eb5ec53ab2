// The constant setting tables of the four exchange engines. The engines pick a
// row by its index; the simulated controller reads the same rows, so this file
// is the one place where mnemonics and limits are written down.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zds4::exchange {

// One integer (5-digit) setting. A nullptr mnemonic means the setting cannot be
// read (commands) or cannot be written (states and counters). Limits are
// inclusive and apply both to values written and to values read.
struct IntegerSetting {
    const char *read;
    const char *write;
    uint32_t minimum;
    uint32_t maximum;
};

// One real setting, sent as sign, three digits, '.', six digits. With
// threeDecimals set only the first three fraction digits are sent; the rest
// go out as 0.
struct RealSetting {
    const char *read;
    const char *write;
    double minimum;
    double maximum;
    uint32_t threeDecimals; // 0 or 1
};

// The long settings share the integer row layout; their values travel as a
// sign and ten digits, so they may exceed the 5-digit field.
using LongSetting = IntegerSetting;

// One read of both outputs at once. The limits are carried for completeness;
// the values are handed over as text and not range-checked.
struct DualOutputSetting {
    const char *read;
    double minimum;
    double maximum;
    uint32_t dataLength; // characters of reply data, and of the caller's record
};

// Index = row number.
inline constexpr auto kIntegerSettings = std::to_array<IntegerSetting>({
    {"RMM", "WMM", 0, 1}, // 0
    {"RFB", "WFB", 0, 31}, // 1
    {"RFC", "WFC", 0, 4}, // 2
    {"RHC", "WHC", 0, 65535}, // 3
    {"RCM", "WCM", 0, 3}, // 4
    {"RBF", "WBF", 0, 1}, // 5
    {"RKL", "WKL", 0, 3}, // 6
    {nullptr, "WCE", 0, 4}, // 7
    {"RLR", "WLR", 0, 1}, // 8
    {"RID", nullptr, 0, 1023}, // 9
    {"ROS", "WOS", 0, 15}, // 10
    {"RMN", "WMN", 0, 14}, // 11
    {"RGK", "WGK", 0, 1}, // 12
    {"RZS", "WZS", 0, 1}, // 13
    {"RTI", "WTI", 0, 1}, // 14
    {"RRS", "WRS", 0, 1}, // 15
    {"RHD", "WHD", 0, 1}, // 16
    {"RHM", "WHM", 0, 8}, // 17
    {"RTG", "WTG", 0, 2}, // 18
    {"ROT", "WOT", 0, 1}, // 19
    {"RIT", "WIT", 0, 1}, // 20
    {"RFL", "WFL", 0, 2}, // 21
    {"RAV", "WAV", 0, 16}, // 22
    {"RCO", "WCO", 0, 10}, // 23
    {nullptr, "WAS", 0, 4}, // 24
    {"RAA", "WAA", 0, 1}, // 25
    {"RAD", "WAD", 0, 1}, // 26
    {"RAC", "WAC", 0, 1}, // 27
    {"RKT", "WKT", 0, 5}, // 28
    {"ROA", nullptr, 0, 7}, // 29
    {"ROB", nullptr, 0, 1}, // 30
    {"RHI", nullptr, 0, 1}, // 31
    {"RGO", nullptr, 0, 1}, // 32
    {"RLO", nullptr, 0, 1}, // 33
    {"REX", nullptr, 0, 1}, // 34
    {"RFX", nullptr, 0, 1}, // 35
    {"RSP", "WSP", 0, 9}, // 36
    {"RXT", "WXT", 0, 1}, // 37
    {"RIM", "WIM", 0, 1}, // 38
    {"RIC", "WIC", 0, 2}, // 39
    {"RAO", "WAO", 0, 1}, // 40
    {nullptr, "WOC", 0, 4}, // 41
    {"RYU", "WYU", 0, 1}, // 42
    {"RMC", "WMC", 0, 15}, // 43
    {nullptr, "WSF", 0, 15}, // 44
    {nullptr, "WDF", 0, 15}, // 45
    {nullptr, "WCF", 0, 2}, // 46
    {nullptr, "WIN", 0, 4}, // 47
    {nullptr, "WWR", 0, 2}, // 48
    {"RSA", "WSA", 0, 3}, // 49
    {"RSB", "WSB", 0, 1}, // 50
    {"RSC", "WSC", 0, 2}, // 51
    {"RKS", "WKS", 0, 3}, // 52
    {"RKG", "WKG", 0, 15}, // 53
    {"RPL", "WPL", 0, 1}, // 54
    {"RHG", "WHG", 0, 1}, // 55
    {"RBD", "WBD", 0, 5}, // 56
    {"RTT", "WTT", 0, 2}, // 57
    {"RBR", "WBR", 0, 15}, // 58
    {"RBC", "WBC", 1, 96000}, // 59
    {"RSR", "WSR", 1, 96000}, // 60
    {"RTP", "WTP", 1, 96000}, // 61
    {"RTR", "WTR", 0, 8}, // 62
    {"RNA", "WNA", 0, 96000}, // 63
    {"RNB", "WNB", 0, 96000}, // 64
    {"RNZ", "WNZ", 0, 96000}, // 65
    {"RNY", "WNY", 0, 96000}, // 66
    {"RBS", "WBS", 0, 1}, // 67
    {"RTS", nullptr, 0, 3}, // 68
    {"RLD", nullptr, 0, 96000}, // 69
    {"RRA", nullptr, 0, 96000}, // 70
    {"RRB", nullptr, 0, 96000}, // 71
    {"RRZ", nullptr, 0, 96000}, // 72
    {"RRY", nullptr, 0, 96000}, // 73
    {"RSM", "WSM", 0, 6}, // 74
    {"ROF", "WOF", 0, 4}, // 75
    {"RTH", "WTH", 100, 400}, // 76
    {"RSD", "WSD", 0, 2}, // 77
    {"RSE", "WSE", 0, 2}, // 78
    {"RSS", "WSS", 0, 1}, // 79
    {"RLE", nullptr, 0, 96000}, // 80
    {"REA", "WEA", 1, 512}, // 81
    {"REB", "WEB", 1, 512}, // 82
    {"RMF", "WMF", 0, 3}, // 83
    {"RPA", "WPA", 3, 510}, // 84
    {"RPB", "WPB", 3, 510}, // 85
});
static_assert(kIntegerSettings.size() == 86);

inline constexpr auto kRealSettings = std::to_array<RealSetting>({
    {"RCA", "WCA", -950, 950, 0}, // 0
    {"RHA", "WHA", -950, 950, 0}, // 1
    {"RCB", "WCB", -950, 950, 0}, // 2
    {"RHB", "WHB", -950, 950, 0}, // 3
    {"RGR", "WGR", 0.5, 2, 0}, // 4
    {"RIL", "WIL", -950, 950, 0}, // 5
    {"RIH", "WIH", 0, 950, 0}, // 6
    {"RML", "WML", -950, 950, 0}, // 7
    {"RHL", "WHL", -950, 950, 0}, // 8
    {"RLL", "WLL", -950, 950, 0}, // 9
    {"REH", "WEH", 0, 950, 0}, // 10
    {"REL", "WEL", 0, 950, 0}, // 11
    {"RAH", "WAH", -950, 950, 0}, // 12
    {"RVH", "WVH", -10, 10, 1}, // 13
    {"RAL", "WAL", -950, 950, 0}, // 14
    {"RVL", "WVL", -10, 10, 1}, // 15
    {"RFM", "WFM", -10.8, 10.8, 1}, // 16
    {"RDA", "WDA", -10.8, 10.8, 1}, // 17
    {"RMD", nullptr, -999.999999, 999.999999, 0}, // 18
    {"RMK", "WMK", 0.1, 9.999999, 0}, // 19
});
static_assert(kRealSettings.size() == 20);

inline constexpr auto kLongSettings = std::to_array<LongSetting>({
    {"RDL", "WDL", 0, 10000000}, // 0
    {"RST", "WST", 0, 10000000}, // 1
    {"RCT", "WCT", 0, 10000000}, // 2
    {"RTL", "WTL", 0, 100000000}, // 3
});
static_assert(kLongSettings.size() == 4);

inline constexpr auto kDualOutputSettings = std::to_array<DualOutputSetting>({
    {"RMA", -999.999999, 999.999999, 22}, // 0: both measurement values
    {"RMB", -999.999999, 999.999999, 34}, // 1: measurement value and six states per output
});
static_assert(kDualOutputSettings.size() == 2);

// The row of a table of read and write mnemonics that reads or writes
// mnemonic, or -1: for code that names a row by what it does.
template <class Table> constexpr int32_t rowNamed(const Table &table, std::string_view mnemonic) {
    for (std::size_t r = 0; r < table.size(); ++r)
        if ((table[r].read && mnemonic == table[r].read) || (table[r].write && mnemonic == table[r].write))
            return static_cast<int32_t>(r);
    return -1;
}

} // namespace zds4::exchange

// The library's function list against the export list, the public header and
// the shared library.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "ZDS4_DLL.h"
#include "loaded_library.h"

namespace {

// Compares three descriptions of the same interface: the rows of protocol/functions.inc, the
// ZDS4_EXPORT lines of library/exports.inc and the symbols of the built library. functionList()
// expands the rows at compile time, while exportList() parses the other file as text at run time.
// The tests then match names and ordinals between the two and look up each listed name in the
// loaded library.
struct Listed {
    int ordinal;
    std::string name;
};

std::vector<Listed> functionList() {
    std::vector<Listed> all;
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) all.push_back({ordinal, #name});
#include "protocol/functions.inc"
    return all;
}

std::map<std::string, int> exportList() {
    std::ifstream in(ZDS4_SOURCE_DIR "/library/exports.inc");
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing file is
    // reported here and the map comes back empty.
    EXPECT_TRUE(in) << "exports.inc not found";
    // The pattern is anchored, so an indented or commented-out entry does not count as an export.
    const std::regex line(R"(^ZDS4_EXPORT\((\d+), *(\w+)\))");
    std::map<std::string, int> exports;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            exports[m[2]] = std::stoi(m[1]);
    }
    return exports;
}

TEST(FunctionList, CarriesTheExportOrdinals) {
    const std::map<std::string, int> exports = exportList();
    std::set<std::string> seen;
    for (const Listed &f : functionList()) {
        EXPECT_TRUE(seen.insert(f.name).second) << f.name << " listed twice";
        const auto it = exports.find(f.name);
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(it, exports.end()) << f.name << " is not exported";
        EXPECT_EQ(it->second, f.ordinal) << f.name;
    }
}

TEST(FunctionList, WithTheOtherFunctionsCoversTheExportsExactly) {
    std::set<std::string> covered = {
        "ZDS4_Open", "ZDS4_OpenByIndex", "ZDS4_GetCount", "ZDS4_Init", "ZDS4_Close", "ZDS4_GetSerialNumber",
        "ZDS4_GetStatus", "ZDS4_GetLastError", "ZDS4_Maintenance", "ZDS4_GetBufferDataNormal",
        "ZDS4_GetBufferDataRapid", "ZDS4_GetBufferBinaryData", "ZDS4_BufferUpperLimit1Data",
        "ZDS4_BufferUpperLimit2Data", "ZDS4_BufferLowerLimit1Data", "ZDS4_BufferLowerLimit2Data"};
    // A failed insert means that a name stands both in the fixed set above and in functions.inc.
    for (const Listed &f : functionList())
        EXPECT_TRUE(covered.insert(f.name).second) << f.name << " is also one of the other functions";
    std::set<std::string> exported;
    for (const auto &[name, ordinal] : exportList())
        exported.insert(name);
    EXPECT_EQ(covered, exported);
}

TEST(FunctionList, EveryFunctionIsDeclaredAndExported) {
    // Fails to compile when the public header lacks one of them.
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) (void)&::name;
#include "protocol/functions.inc"

    const zds4::test::LoadedLibrary library(ZDS4_LIBRARY_FILE);
    ASSERT_TRUE(library.loaded()) << library.error();
    for (const Listed &f : functionList())
        EXPECT_NE(library.symbol(f.name.c_str()), nullptr) << f.name;
}

} // namespace

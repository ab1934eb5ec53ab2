// The export list, the Windows ordinals and the ELF exports agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "loaded_library.h"

namespace {

// One row of the expected exports; the name is a string literal made by the preprocessor, so it
// needs no owner.
struct Export {
    int ordinal;
    const char *name;
};

// Each ZDS4_EXPORT(ordinal, name) entry in exports.inc expands to one initializer here, with #name
// turning the identifier into text. The macro has to be defined before the include and is
// undefined after it, so that its name is free again.
constexpr Export kExports[] = {
#define ZDS4_EXPORT(ordinal, name) {ordinal, #name},
#include "exports.inc"
#undef ZDS4_EXPORT
};

// Returns an empty string both for an empty file and for one that cannot be opened, so the caller
// has to check for emptiness before it trusts the text.
std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Exports, ListHas126FunctionsInOrdinalOrder) {
    ASSERT_EQ(std::size(kExports), 126u);
    std::set<std::string> names;
    for (size_t i = 0; i < std::size(kExports); ++i) {
        // Ordinals start at 1 and have no gaps: index 0 must hold 1 and index 125 must hold 126.
        EXPECT_EQ(kExports[i].ordinal, static_cast<int>(i + 1));
        EXPECT_TRUE(names.insert(kExports[i].name).second) << kExports[i].name << " twice";
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(std::string(kExports[i].name).rfind("ZDS4_", 0), 0u);
        EXPECT_LE(std::strlen(kExports[i].name), 32u) << "the function-name tag holds 32 characters";
    }
}

TEST(Exports, DefFileMatchesTheList) {
    const std::string def = readFile(ZDS4_DEF_FILE);
    ASSERT_FALSE(def.empty());
    std::map<std::string, int> ordinals;
    // Matches an indented name, then @ and the ordinal, with nothing but white space after it.
    // Headings and comments do not match and are passed over; an entry with a further keyword
    // behind its ordinal would be passed over too and show up as a missing name.
    const std::regex line(R"(^\s+(ZDS4_\w+)\s+@(\d+)\s*$)");
    std::istringstream in(def);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            ordinals[m[1]] = std::stoi(m[2]);
    }
    // The size is compared before the loop because operator[] below inserts each name it does not
    // find. Such a name reads as 0, which is no valid ordinal, so the loop reports it. An extra
    // entry in the file shows only in this count.
    EXPECT_EQ(ordinals.size(), std::size(kExports));
    for (const Export &e : kExports)
        EXPECT_EQ(ordinals[e.name], e.ordinal) << e.name;
}

// Every declaration of the public header names its ordinal in the comment
// above it, and that is the ordinal of the list.
TEST(Exports, HeaderStatesEachFunctionsOrdinal) {
    std::ifstream header(ZDS4_SOURCE_DIR "/library/ZDS4_DLL.h");
    ASSERT_TRUE(header);
    const std::regex ordinal(R"(Export ordinal (\d+)\.)");
    const std::regex declaration(R"(ZDS4_CALL\s+(ZDS4_\w+)\s*\()");
    std::map<std::string, int> stated;
    // Zero means that no ordinal is waiting, which works because the list starts at 1.
    int pending = 0; // the ordinal of the comment read last, until its declaration
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (std::regex_search(line, m, ordinal)) {
            EXPECT_EQ(pending, 0) << "a comment without its declaration before: " << line;
            pending = std::stoi(m[1]);
        } else if (std::regex_search(line, m, declaration)) {
            // Each declaration uses up the pending ordinal, so a second declaration under the same
            // comment finds 0 and fails here.
            EXPECT_NE(pending, 0) << m[1] << " has no ordinal in its comment";
            EXPECT_TRUE(stated.emplace(m[1], pending).second) << m[1] << " declared twice";
            pending = 0;
        }
    }
    EXPECT_EQ(stated.size(), std::size(kExports));
    for (const Export &e : kExports)
        EXPECT_EQ(stated[e.name], e.ordinal) << e.name;
}

#ifdef _WIN32

// Name and ordinal of every named entry in the export directory of a loaded DLL.
std::map<std::string, int> peExports(HMODULE module) {
    // Reads the export directory straight from the mapped image. The addresses in it are offsets
    // from the module's base, so each one is added to base before use. The names are copied into
    // the map, which therefore stays valid after the library is unloaded.
    std::map<std::string, int> exports;
    const auto *base = reinterpret_cast<const unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A module without an export directory gives an empty map.
    if (entry.Size == 0)
        return exports;
    const auto *directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + entry.VirtualAddress);
    const auto *names = reinterpret_cast<const DWORD *>(base + directory->AddressOfNames);
    const auto *indices = reinterpret_cast<const WORD *>(base + directory->AddressOfNameOrdinals);
    // AddressOfNames and AddressOfNameOrdinals are parallel arrays. The second holds zero-based
    // indices, not ordinals: with Base 1, an index of 41 means ordinal 42.
    for (DWORD i = 0; i < directory->NumberOfNames; ++i)
        exports[reinterpret_cast<const char *>(base + names[i])] = static_cast<int>(directory->Base + indices[i]);
    return exports;
}

TEST(Exports, DllExportsExactlyTheListedFunctionsAtTheirOrdinals) {
    const zds4::test::LoadedLibrary library(ZDS4_LIBRARY_FILE);
    ASSERT_TRUE(library.loaded()) << library.error();
    std::map<std::string, int> listed;
    for (const Export &e : kExports)
        listed[e.name] = e.ordinal;
    // Comparing whole maps catches a missing name, an extra name and a wrong ordinal at once.
    EXPECT_EQ(peExports(library.module()), listed);
}

TEST(Exports, NameAndOrdinalReachTheSameFunction) {
    const zds4::test::LoadedLibrary library(ZDS4_LIBRARY_FILE);
    ASSERT_TRUE(library.loaded()) << library.error();
    for (const Export &e : kExports) {
        void *byName = library.symbol(e.name);
        // Checked apart from the equality below, which would also hold if both lookups gave null.
        EXPECT_NE(byName, nullptr) << e.name;
        EXPECT_EQ(library.symbol(e.ordinal), byName) << e.name << " @" << e.ordinal;
    }
}

#else

// Collects the dynamic symbols that the library itself defines, by reading the output of nm. An
// empty set is also what comes back if nm cannot be run or prints nothing usable.
std::set<std::string> elfExports() {
    std::set<std::string> names;
    FILE *nm = popen("nm -D --defined-only '" ZDS4_LIBRARY_FILE "'", "r");
    if (!nm)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Only global code (T), weak symbols (W) and data (D, B) are kept; a line with fewer than
        // three fields fails the extraction and is skipped.
        if (fields >> address >> type >> name && (type == "T" || type == "W" || type == "D" || type == "B"))
            names.insert(name);
    }
    pclose(nm);
    return names;
}

TEST(Exports, SharedLibraryExportsExactlyTheListedFunctions) {
    const std::set<std::string> exported = elfExports();
    // Stops here if nothing was read; otherwise each listed name would be reported as not
    // exported.
    ASSERT_FALSE(exported.empty()) << "could not read the exports of " ZDS4_LIBRARY_FILE;
    std::set<std::string> listed;
    for (const Export &e : kExports)
        listed.insert(e.name);
    // One loop for each direction, so that a failure names the symbol and says on which side it is
    // missing.
    for (const std::string &name : exported)
        EXPECT_TRUE(listed.count(name)) << name << " is exported but not in the list";
    for (const std::string &name : listed)
        EXPECT_TRUE(exported.count(name)) << name << " is listed but not exported";
}

#endif

} // namespace

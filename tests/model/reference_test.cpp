// The reference in ZDS4_DLL.h states each function's limits and what it does;
// they must be the model's, which has them from the library's own tables.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>

#include "protocol/buffer_tables.h"
#include "zds4_model/model.h"

namespace zds4::model {
namespace {

std::string header() { return readFile(ZDS4_SOURCE_DIR "/library/ZDS4_DLL.h").value_or(""); }

// The documentation block right before a function's declaration.
std::string commentOf(const std::string &text, const std::string &function) {
    const size_t declaration = text.find("ZDS4_CALL " + function + "(");
    if (declaration == std::string::npos)
        return {};
    const size_t end = text.rfind("*/", declaration);
    const size_t start = text.rfind("/**", end);
    if (end == std::string::npos || start == std::string::npos ||
        text.find_first_not_of(" \n", end + 2) != text.rfind("ZDS4_API", declaration))
        return {};
    return text.substr(start, end - start);
}

std::vector<std::string> tagged(const std::string &comment, const char *tag) {
    std::vector<std::string> found;
    const std::regex pattern(std::string("\\\\") + tag + "\\{([^}]*)\\}");
    for (std::sregex_iterator i(comment.begin(), comment.end(), pattern), end; i != end; ++i)
        found.push_back((*i)[1]);
    return found;
}

TEST(HeaderReference, LimitsInTheCommentsAreTheSettingTables) {
    const std::string text = header();
    for (const Function *f : builtInterface().settings()) {
        SCOPED_TRACE(f->name);
        const std::string comment = commentOf(text, f->name);
        ASSERT_FALSE(comment.empty()) << "no documentation block before the declaration";
        std::vector<std::string> expected;
        if (f->setting->engine != Engine::Dual) // a record to read: no limits to state
            for (const Limit &l : f->setting->limits)
                expected.push_back(limitText(f->setting->engine, l.minimum) + "," +
                                   limitText(f->setting->engine, l.maximum));
        EXPECT_EQ(tagged(comment, "limits"), expected);
    }
}

TEST(HeaderReference, PointRangesInTheCommentsAreTheBufferTables) {
    const std::string text = header();
    auto range = [](uint32_t lowest, uint32_t highest) { return std::to_string(lowest) + "," + std::to_string(highest); };
    const std::pair<const char *, std::string> cases[] = {
        {"ZDS4_GetBufferDataNormal", range(buffer::kBufferDataTable[buffer::kNormalRow].lowestPoint,
                                           buffer::kBufferDataTable[buffer::kNormalRow].highestPoint)},
        {"ZDS4_GetBufferDataRapid", range(buffer::kBufferDataTable[buffer::kRapidRow].lowestPoint,
                                          buffer::kBufferDataTable[buffer::kRapidRow].highestPoint)},
        {"ZDS4_GetBufferBinaryData", range(buffer::kBufferDataTable[buffer::kBinaryRow].lowestPoint,
                                           buffer::kBufferDataTable[buffer::kBinaryRow].highestPoint)},
        {"ZDS4_BufferUpperLimit1Data", range(buffer::kLimitDataTable[0].lowestPoint, buffer::kLimitDataTable[0].highestPoint)},
        {"ZDS4_BufferUpperLimit2Data", range(buffer::kLimitDataTable[1].lowestPoint, buffer::kLimitDataTable[1].highestPoint)},
        {"ZDS4_BufferLowerLimit1Data", range(buffer::kLimitDataTable[2].lowestPoint, buffer::kLimitDataTable[2].highestPoint)},
        {"ZDS4_BufferLowerLimit2Data", range(buffer::kLimitDataTable[3].lowestPoint, buffer::kLimitDataTable[3].highestPoint)},
    };
    for (const auto &[function, points] : cases)
        EXPECT_EQ(tagged(commentOf(text, function), "points"), std::vector<std::string>{points}) << function;
}

// The table of what each function does covers the function list, and the reference says the same:
// each function's brief begins with it.
TEST(HeaderReference, BriefsBeginWithTheTableOfMeanings) {
    const std::string text = header();
    for (const Function *f : builtInterface().settings()) {
        const std::string &what = f->setting->what;
        ASSERT_FALSE(what.empty()) << f->name;
        const std::string comment = commentOf(text, f->name);
        const size_t brief = comment.find("@brief ");
        ASSERT_NE(brief, std::string::npos) << f->name;
        std::string said = comment.substr(brief + 7, what.size());
        said[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(said[0])));
        std::string expected(what);
        expected[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(expected[0])));
        EXPECT_EQ(said, expected) << f->name;
    }
}

} // namespace
} // namespace zds4::model

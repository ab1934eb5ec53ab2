// The interface model against the header: every declared function in it with
// the types the header spells, and each record laid out as the compiler lays it.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <sstream>
#include <string>

#include "ZDS4_DLL.h"
#include "zds4_model/model.h"

namespace zds4::model {
namespace {

std::string header() { return readFile(ZDS4_SOURCE_DIR "/library/ZDS4_DLL.h").value_or(""); }

// "const char *szSerialNumber" -> "const char *": the declared type, spaced as cSpelling spells it.
std::string typeOf(std::string_view parameter) {
    const std::string_view declared = parameter.substr(0, parameter.find_last_of(" *") + 1);
    std::string type;
    for (const char c : declared) {
        if (c == '*' && !type.empty() && type.back() != ' ')
            type += ' ';
        if (c != ' ' || (!type.empty() && type.back() != ' '))
            type += c;
    }
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    return type;
}

// Each declaration of the header's text: name -> the declared result and parameter types.
std::map<std::string, std::vector<std::string>> declarations(const std::string &text) {
    std::map<std::string, std::vector<std::string>> found;
    const std::string marker = "ZDS4_API uint32_t ZDS4_CALL ";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const size_t open = text.find('(', at), close = text.find(')', open);
        std::vector<std::string> types(1, "uint32_t");
        std::istringstream list(text.substr(open + 1, close - open - 1));
        for (std::string p; std::getline(list, p, ',');) {
            std::string flat;
            for (const char c : p)
                if (c != '\n' && !(c == ' ' && (flat.empty() || flat.back() == ' ')))
                    flat += c;
            types.push_back(typeOf(flat));
        }
        found[text.substr(at + marker.size(), open - at - marker.size())] = types;
    }
    return found;
}

TEST(Model, HoldsEveryFunctionOfTheHeaderWithItsTypes) {
    const std::string text = header();
    const Reading reading = readInterface(text);
    ASSERT_EQ(reading.error, "");
    const auto declared = declarations(text);
    ASSERT_EQ(declared.size(), 126u);
    EXPECT_EQ(reading.api.functions.size(), declared.size());
    for (const auto &[name, types] : declared) {
        SCOPED_TRACE(name);
        const Function *f = reading.api.find(name);
        ASSERT_NE(f, nullptr);
        std::vector<std::string> modelled{std::string(cSpelling(f->result))};
        for (const Parameter &p : f->parameters)
            modelled.emplace_back(cSpelling(p.type));
        EXPECT_EQ(modelled, types);
        EXPECT_FALSE(f->comment.summary.empty());
    }
}

TEST(Model, ReadsNamesDirectionsAndTheSettingRows) {
    const Reading reading = readInterface(header());
    const Function *open = reading.api.find("ZDS4_Open");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->parameters.size(), 2u);
    EXPECT_EQ(open->parameters[0].name, "phHandle");
    EXPECT_EQ(open->parameters[0].direction, Direction::Out);
    EXPECT_EQ(open->parameters[1].direction, Direction::In);
    EXPECT_FALSE(open->setting);

    const Function *mode = reading.api.find("ZDS4_HeadSetupMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->setting);
    EXPECT_EQ(mode->parameters[3].direction, Direction::InOut);
    EXPECT_EQ(mode->setting->read, "RMM");
    EXPECT_EQ(mode->setting->write, "WMM");
    EXPECT_EQ(limitsText(*mode->setting), "0 to 1");
    EXPECT_EQ(mode->setting->what, "installation mode");
    EXPECT_EQ(reading.api.settings().size(), 110u);

    EXPECT_EQ(limitText(Engine::Real, -999.999999), "-999.999999");
    EXPECT_EQ(limitText(Engine::Real, 2.5), "2.5");
    EXPECT_EQ(limitText(Engine::Integer, 96000), "96000");
    EXPECT_EQ(snakeCase("ZDS4_GetLowerLimit1JudgeCount"), "get_lower_limit1_judge_count");
}

#ifdef ZDS4_DOTNET_GENERATED
// The C# documents each setting's limits in the model's text, as the tool and Python show them.
TEST(Model, TheGeneratedCSharpNamesTheLimitsAsTheModelWritesThem) {
    const std::string cs = readFile(ZDS4_DOTNET_GENERATED).value_or("");
    ASSERT_FALSE(cs.empty()) << ZDS4_DOTNET_GENERATED;
    const Reading reading = readInterface(header());
    for (const Function *f : reading.api.settings()) {
        const Setting &s = *f->setting;
        if (s.kind == Kind::DualRead || s.kind == Kind::MemCopy)
            continue;
        const size_t at = cs.find("<remarks>" + f->name + ", target");
        ASSERT_NE(at, std::string::npos) << f->name;
        const std::string remarks = cs.substr(at, cs.find("</remarks>", at) - at);
        EXPECT_NE(remarks.find(" Limits " + s.limits[0].text + (s.threeDecimals ? " (" : ".")), std::string::npos)
            << remarks;
    }
}
#endif

TEST(Model, RecordsAreLaidOutAsTheCompilerLaysThem) {
    struct Expected {
        const char *record;
        size_t size, alignment;
        std::vector<std::pair<const char *, size_t>> fields;
    };
    const Expected cases[] = {
        {"BufferDataRequest", sizeof(BufferDataRequest), alignof(BufferDataRequest),
         {{"TopPoint", offsetof(BufferDataRequest, TopPoint)}, {"EndPoint", offsetof(BufferDataRequest, EndPoint)},
          {"DataSize", offsetof(BufferDataRequest, DataSize)}, {"Data", offsetof(BufferDataRequest, Data)}}},
        {"LimitDataRequest", sizeof(LimitDataRequest), alignof(LimitDataRequest),
         {{"TopPoint", offsetof(LimitDataRequest, TopPoint)}, {"EndPoint", offsetof(LimitDataRequest, EndPoint)},
          {"Data", offsetof(LimitDataRequest, Data)}}},
        {"ZDS4_MaintenanceLink", sizeof(ZDS4_MaintenanceLink), alignof(ZDS4_MaintenanceLink),
         {{"Handle", offsetof(ZDS4_MaintenanceLink, Handle)}, {"Buffer", offsetof(ZDS4_MaintenanceLink, Buffer)}}},
        {"ZDS4_MaintenanceRequest", sizeof(ZDS4_MaintenanceRequest), alignof(ZDS4_MaintenanceRequest),
         {{"Operation", offsetof(ZDS4_MaintenanceRequest, Operation)},
          {"Value1", offsetof(ZDS4_MaintenanceRequest, Value1)},
          {"Value2", offsetof(ZDS4_MaintenanceRequest, Value2)}}},
    };
    const Interface &api = builtInterface();
    ASSERT_EQ(api.records.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Record &r = api.records[i];
        SCOPED_TRACE(cases[i].record);
        EXPECT_EQ(r.name, cases[i].record);
        EXPECT_EQ(r.size, cases[i].size);
        EXPECT_EQ(r.alignment, cases[i].alignment);
        ASSERT_EQ(r.fields.size(), cases[i].fields.size());
        for (size_t k = 0; k < r.fields.size(); ++k) {
            EXPECT_EQ(r.fields[k].name, cases[i].fields[k].first);
            EXPECT_EQ(r.fields[k].offset, cases[i].fields[k].second);
        }
    }
    EXPECT_EQ(api.pointerSize, sizeof(void *));
}

} // namespace
} // namespace zds4::model

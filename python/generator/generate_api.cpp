// Writes zds4/_api.py, the Python package's picture of the library: every
// exported function's argument and result types as the header declares them,
// the records' layouts, the setting rows behind the 110 setting functions and
// the texts of the codes. The types come from the declarations themselves
// (decltype), the rows from the library's own tables, so nothing here can
// drift from the library.
//
//   generate_api HEADER FOLDER     writes FOLDER/_api.py and FOLDER/_settings.py
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ZDS4_DLL.h"
#include "protocol/buffer_tables.h"
#include "protocol/setting_meanings.h"
#include "protocol/setting_tables.h"
#include "python_text.h"
#include "setting_rows.h"
#include "settings_module.h"
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/failure_text.h"
#include "zds4_facts/no_controller.h"
#include "zds4_facts/point_widths.h"

namespace {

using zds4::python::number;
using zds4::python::quoted;

// The name of each C type in the generated module; a type the header starts
// using without a name here stops the build, so no argument goes undeclared.
template <class T> struct TypeName;
#define ZDS4_TYPE_NAME(type, name)                                                                                     \
    template <> struct TypeName<type> {                                                                                \
        static constexpr const char *value = name;                                                                     \
    };
ZDS4_TYPE_NAME(uint32_t, "uint32")
ZDS4_TYPE_NAME(int32_t, "int32")
ZDS4_TYPE_NAME(bool, "bool")
ZDS4_TYPE_NAME(ZDS4_HANDLE, "handle")
ZDS4_TYPE_NAME(ZDS4_HANDLE *, "handle_p")
ZDS4_TYPE_NAME(uint32_t *, "uint32_p")
ZDS4_TYPE_NAME(int32_t *, "int32_p")
ZDS4_TYPE_NAME(const int32_t *, "const_int32_p")
ZDS4_TYPE_NAME(double *, "double_p")
ZDS4_TYPE_NAME(char *, "char_p")
ZDS4_TYPE_NAME(const char *, "const_char_p")
ZDS4_TYPE_NAME(const uint8_t *, "const_uint8_p")
ZDS4_TYPE_NAME(BufferDataRequest *, "BufferDataRequest_p")
ZDS4_TYPE_NAME(LimitDataRequest *, "LimitDataRequest_p")
ZDS4_TYPE_NAME(ZDS4_MaintenanceLink *, "ZDS4_MaintenanceLink_p")
ZDS4_TYPE_NAME(ZDS4_MaintenanceRequest *, "ZDS4_MaintenanceRequest_p")
#undef ZDS4_TYPE_NAME

// Works on the declared type alone: nothing is called or linked.
template <class F> struct Prototype;
template <class R, class... A> struct Prototype<R(A...)> {
    static std::string text(int ordinal) {
        std::string s = std::to_string(ordinal) + ", \"" + TypeName<R>::value + "\", (";
        ((s += std::string("\"") + TypeName<A>::value + "\", "), ...);
        return s + ")";
    }
};

std::string texts(std::span<const zds4::facts::CodeMeaning> rows) {
    std::string s = "{\n";
    for (const auto &row : rows)
        s += "    " + std::to_string(row.code) + ": " + quoted(row.text) + ",\n";
    return s + "}\n";
}

const char *sourceName(zds4::facts::MeaningSource source) {
    using zds4::facts::MeaningSource;
    switch (source) {
    case MeaningSource::None: break;
    case MeaningSource::ResultTexts: return "\"RESULT_TEXTS\"";
    case MeaningSource::DriverStatusTexts: return "\"DRIVER_STATUS_TEXTS\"";
    case MeaningSource::ControllerTexts: return "\"CONTROLLER_ERROR_TEXTS\"";
    }
    return "None";
}

// The comment that stands right before a declaration, markers removed.
std::map<std::string, std::string> declarationComments(const std::string &header) {
    std::map<std::string, std::string> docs;
    const std::string marker = "ZDS4_CALL ";
    for (std::size_t at = header.find(marker); at != std::string::npos; at = header.find(marker, at + 1)) {
        const std::size_t nameStart = at + marker.size();
        const std::size_t nameEnd = header.find('(', nameStart);
        if (nameEnd == std::string::npos)
            break;
        const std::string name = header.substr(nameStart, nameEnd - nameStart);
        std::size_t line = header.rfind('\n', at);
        if (line == std::string::npos)
            continue;
        std::size_t end = line;
        while (end > 0 && (header[end - 1] == ' ' || header[end - 1] == '\n'))
            --end;
        if (end < 2 || header.compare(end - 2, 2, "*/") != 0)
            continue;
        const std::size_t begin = header.rfind("/*", end - 2);
        if (begin == std::string::npos)
            continue;
        std::istringstream block(header.substr(begin + 2, end - 2 - begin - 2));
        std::string text, l;
        while (std::getline(block, l)) {
            std::size_t i = l.find_first_not_of(" \t");
            if (i == std::string::npos)
                i = l.size();
            if (i < l.size() && l[i] == '*' && !(i + 1 < l.size() && l[i + 1] == '/'))
                ++i;
            if (i < l.size() && l[i] == '*')
                ++i;
            if (i < l.size() && l[i] == '<')
                ++i;
            if (i < l.size() && l[i] == ' ')
                ++i;
            std::string content = l.substr(i);
            while (!content.empty() && content.back() == ' ')
                content.pop_back();
            for (const std::string_view command : {"@brief ", "\\brief "})
                if (content.rfind(command, 0) == 0)
                    content.erase(0, command.size());
            if (text.empty() && content.empty())
                continue;
            text += content + "\n";
        }
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        docs[name] = text;
    }
    return docs;
}

// Leaves the file alone when nothing changed, so that nothing downstream rebuilds.
bool writeIfChanged(const std::string &output, const std::string &text) {
    if (std::ifstream existing(output, std::ios::binary); existing) {
        std::ostringstream old;
        old << existing.rdbuf();
        if (old.str() == text)
            return true;
    }
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "generate_api: cannot write " << temporary << "\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "generate_api: cannot replace " << output << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: generate_api HEADER FOLDER\n";
        return 2;
    }
    std::ifstream headerFile(argv[1], std::ios::binary);
    if (!headerFile) {
        std::cerr << "generate_api: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream headerText;
    headerText << headerFile.rdbuf();
    const auto docs = declarationComments(headerText.str());

    std::ostringstream py;
    py << "# Generated by the build from ZDS4_DLL.h and the library's function list; do not edit.\n"
          "# name: (ordinal, result type, argument types)\n"
          "PROTOTYPES = {\n";
#define ZDS4_EXPORT(ordinal, name) py << "    \"" #name "\": (" << Prototype<decltype(name)>::text(ordinal) << "),\n";
#include "exports.inc"
#undef ZDS4_EXPORT
    py << "}\n\n";

    // Records: size, alignment and (field, type, offset) in order.
    py << "# name: (size, alignment, ((field, type, offset), ...)) as this platform lays them out\n"
          "STRUCTS = {\n";
#define ZDS4_STRUCT(type, ...)                                                                                         \
    py << "    \"" #type "\": (" << sizeof(type) << ", " << alignof(type) << ", (";                                      \
    __VA_ARGS__ py << ")),\n";
#define ZDS4_FIELD(type, field)                                                                                        \
    py << "(\"" #field "\", \"" << TypeName<decltype(type::field)>::value << "\", " << offsetof(type, field)         \
       << "), ";
    ZDS4_STRUCT(BufferDataRequest, ZDS4_FIELD(BufferDataRequest, TopPoint) ZDS4_FIELD(BufferDataRequest, EndPoint)
                                       ZDS4_FIELD(BufferDataRequest, DataSize) ZDS4_FIELD(BufferDataRequest, Data))
    ZDS4_STRUCT(LimitDataRequest, ZDS4_FIELD(LimitDataRequest, TopPoint) ZDS4_FIELD(LimitDataRequest, EndPoint)
                                      ZDS4_FIELD(LimitDataRequest, Data))
    ZDS4_STRUCT(ZDS4_MaintenanceLink, ZDS4_FIELD(ZDS4_MaintenanceLink, Handle)
                                          ZDS4_FIELD(ZDS4_MaintenanceLink, Buffer))
    ZDS4_STRUCT(ZDS4_MaintenanceRequest, ZDS4_FIELD(ZDS4_MaintenanceRequest, Operation)
                                             ZDS4_FIELD(ZDS4_MaintenanceRequest, Value1)
                                                 ZDS4_FIELD(ZDS4_MaintenanceRequest, Value2))
#undef ZDS4_FIELD
#undef ZDS4_STRUCT
    py << "}\n\n";

    const std::vector<zds4::python::FunctionRow> functions = zds4::python::functionRows();
    auto optional = [](const std::string &m) { return m.empty() ? std::string("None") : quoted(m); };
    auto bound = [](const zds4::python::FunctionRow &f, double v) {
        return f.engine == "Integer" || f.engine == "Long" ? std::to_string(static_cast<long long>(v)) : number(v);
    };
    py << "# name: (ordinal, engine, kind, target, read mnemonic, write mnemonic, minimum, maximum, three decimals)\n"
          "SETTINGS = {\n";
    for (const auto &f : functions)
        py << "    " << quoted(f.name) << ": (" << f.ordinal << ", " << quoted(f.engine) << ", " << quoted(f.kind)
           << ", " << quoted(f.target) << ", " << optional(f.read) << ", " << optional(f.write) << ", "
           << bound(f, f.limits[0].minimum) << ", " << bound(f, f.limits[0].maximum) << ", "
           << (f.threeDecimals ? "True" : "False") << "),\n";
    py << "}\n\n";

    py << "# name: ((minimum, maximum, as the tool writes them), ...): one row, three for the memory copy\n"
          "LIMITS = {\n";
    for (const auto &f : functions) {
        py << "    " << quoted(f.name) << ": (";
        for (const auto &l : f.limits)
            py << "(" << bound(f, l.minimum) << ", " << bound(f, l.maximum) << ", " << quoted(l.text) << "), ";
        py << "),\n";
    }
    py << "}\n\n";

    py << "# dual-output reads: characters of the caller's record\nRECORD_LENGTHS = {\n";
    for (const auto &f : functions)
        if (f.engine == "Dual")
            py << "    " << quoted(f.name) << ": " << f.recordLength << ",\n";
    py << "}\n\n";

    py << "# the library's maintenance access code, a setting of its build\nMAINTENANCE_CODE = "
       << quoted(ZDS4_MAINTENANCE_CODE) << "\n\n";

    py << "# buffered-data reads: form: (mnemonic, lowest point, highest point, bytes per point)\n"
          "BUFFER_ROWS = {\n";
    const std::pair<const char *, std::size_t> forms[] = {{"normal", zds4::buffer::kNormalRow},
                                                          {"rapid", zds4::buffer::kRapidRow},
                                                          {"binary", zds4::buffer::kBinaryRow}};
    using zds4::facts::PointForm;
    const std::size_t widths[] = {zds4::facts::pointBytes(PointForm::Normal), zds4::facts::pointBytes(PointForm::Rapid),
                                  zds4::facts::pointBytes(PointForm::Binary)};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &row = zds4::buffer::kBufferDataTable[forms[i].second];
        py << "    \"" << forms[i].first << "\": (" << quoted(row.mnemonic) << ", " << row.lowestPoint << ", "
           << row.highestPoint << ", " << widths[i] << "),\n";
    }
    py << "}\n\n# limit-data sets 0 to 3: (read mnemonic, write mnemonic, lowest point, highest point)\nLIMIT_ROWS = (\n";
    for (const auto &row : zds4::buffer::kLimitDataTable)
        py << "    (" << quoted(row.readMnemonic) << ", " << quoted(row.writeMnemonic) << ", " << row.lowestPoint << ", "
           << row.highestPoint << "),\n";
    py << ")\n\n";

    using zds4::facts::MeaningSource;
    py << "RESULT_TEXTS = " << texts(zds4::facts::meaningTable(MeaningSource::ResultTexts)) << "\n";
    py << "DRIVER_STATUS_TEXTS = " << texts(zds4::facts::meaningTable(MeaningSource::DriverStatusTexts)) << "\n";
    py << "CONTROLLER_ERROR_TEXTS = " << texts(zds4::facts::meaningTable(MeaningSource::ControllerTexts)) << "\n";

    py << "# the one sentence of a failed call, one row per case in the order the rule picks them:\n"
          "# (case, sentence in str.format notation, table of its {meaning}, meaning the table lacks)\n"
          "FAILURE_TEMPLATES = (\n";
    for (const auto &t : zds4::facts::failureTemplates())
        py << "    (" << quoted(t.name) << ", " << quoted(t.sentence) << ", " << sourceName(t.source) << ", "
           << quoted(t.unknownMeaning) << "),\n";
    py << ")\n\n";

    py << "# what an empty device list says: str.format templates, {adapters} one of the ADAPTERS_ texts\n"
       << "NO_CONTROLLER_HINT = " << quoted(std::string(zds4::facts::kNoControllerHint)) << "\n"
       << "ADAPTERS_POSIX = " << quoted(std::string(zds4::facts::kAdaptersPosix)) << "\n"
       << "ADAPTERS_WINDOWS = " << quoted(std::string(zds4::facts::kAdaptersWindows)) << "\n"
       << "NO_ADAPTER = " << quoted(std::string(zds4::facts::kNoAdapter)) << "\n"
       << "NOT_SET = " << quoted(std::string(zds4::facts::kNotSet)) << "\n\n";

    py << "# the buffering procedure's writes in order: (function, takes the output index, value);\n"
          "# the last starts buffering\nBUFFERING_PROCEDURE = (\n";
    for (const auto &w : zds4::facts::kBufferingProcedureWrites)
        py << "    (" << quoted(w.function) << ", "
           << (w.index == zds4::facts::ProcedureIndex::Output ? "True" : "False") << ", " << w.value << "),\n";
    py << ")\n"
       << "BUFFERING_STOP_VALUE = " << zds4::facts::kStopBufferingValue << "\n"
       << "BUFFER_FULL_STATE = " << zds4::facts::kBufferFullState << "\n"
       << "PROCEDURE_OUTPUT = " << zds4::facts::kProcedureOutput << "\n"
       << "PROCEDURE_POLL_MS = " << zds4::facts::kProcedurePollMilliseconds << "\n"
       << "PROCEDURE_FIRST_POINT = " << zds4::facts::kProcedureFirstPoint << "\n\n";

    py << "# name: the header's comment on it\nDOCS = {\n";
    for (const auto &[name, text] : docs)
        py << "    " << quoted(name) << ": " << quoted(text) << ",\n";
    py << "}\n";

    const std::string folder = argv[2];
    // What the values are, where that is known beyond the limits.
    std::map<std::string, std::string> meanings;
    for (const auto &m : zds4::protocol::kSettingMeanings)
        if (!m.values.empty())
            meanings[std::string(m.function)] = "Values: " + std::string(m.values) + ".";
    if (!writeIfChanged(folder + "/_api.py", py.str()) ||
        !writeIfChanged(folder + "/_settings.py", zds4::python::settingsModule(docs, meanings)))
        return 1;
    return 0;
}

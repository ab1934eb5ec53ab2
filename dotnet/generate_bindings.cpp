// Writes Zds4.Generated.cs, the .NET binding's picture of the library: a
// DllImport for each of the 126 exported functions with the argument types the
// header declares (taken from the declarations themselves with decltype, so a
// changed argument stops this build instead of reaching a caller), the records
// with their layouts, a method of Controller for each of the 110 setting, state
// and action functions with its limits and mnemonics in its documentation, and
// the texts of the codes. Nothing in it is kept by hand.
//
//   generate_bindings HEADER OUTPUT
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ZDS4_DLL.h"
#include "protocol/buffer_tables.h"
#include "protocol/setting_tables.h"
#include "protocol/status_texts.h"
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/failure_text.h"
#include "zds4_facts/no_controller.h"
#include "zds4_facts/point_widths.h"

namespace {

// The C# type of each C type as a parameter of a DllImport; a type the header
// starts using without an entry here stops the build.
template <class T> struct CsType;
#define ZDS4_CS_TYPE(type, text)                                                                                       \
    template <> struct CsType<type> {                                                                                  \
        static constexpr const char *value = text;                                                                     \
    };
ZDS4_CS_TYPE(uint32_t, "uint")
ZDS4_CS_TYPE(int32_t, "int")
ZDS4_CS_TYPE(bool, "[MarshalAs(UnmanagedType.U1)] bool")
ZDS4_CS_TYPE(ZDS4_HANDLE, "ControllerHandle")
ZDS4_CS_TYPE(ZDS4_HANDLE *, "out ControllerHandle")
ZDS4_CS_TYPE(uint32_t *, "ref uint")
ZDS4_CS_TYPE(int32_t *, "ref int")
ZDS4_CS_TYPE(const int32_t *, "ref int")
ZDS4_CS_TYPE(double *, "ref double")
ZDS4_CS_TYPE(char *, "[In, Out] byte[]")
ZDS4_CS_TYPE(const char *, "[MarshalAs(UnmanagedType.LPStr)] string")
ZDS4_CS_TYPE(const uint8_t *, "byte[]")
ZDS4_CS_TYPE(BufferDataRequest *, "ref BufferDataRequest")
ZDS4_CS_TYPE(LimitDataRequest *, "ref LimitDataRequest")
ZDS4_CS_TYPE(ZDS4_MaintenanceLink *, "ref MaintenanceLink")
ZDS4_CS_TYPE(ZDS4_MaintenanceRequest *, "ref MaintenanceRequest")
#undef ZDS4_CS_TYPE

template <class F> struct Prototype;
template <class R, class... A> struct Prototype<R(A...)> {
    static std::vector<std::string> arguments() { return {CsType<A>::value...}; }
    static constexpr bool returnsResult = std::is_same_v<R, uint32_t>;
};

// The type of the value a setting function passes by address (or by value).
template <class F> struct ValueType;
template <class R, class... A> struct ValueType<R(A...)> {
    template <class T> static constexpr int score() {
        if constexpr (std::is_same_v<T, double *>)
            return 3;
        else if constexpr (std::is_same_v<T, int32_t *>)
            return 2;
        else if constexpr (std::is_same_v<T, uint32_t *>)
            return 1;
        else
            return 0;
    }
    static const char *text() {
        constexpr int best = std::max({0, score<A>()...});
        return best == 3 ? "double" : best == 2 ? "int" : "uint";
    }
};

struct Declaration {
    std::vector<std::string> parameterNames;
    std::string summary;     // the @brief line
    std::string description; // the prose after it, up to the first command
};

std::string trim(std::string s) {
    const auto begin = s.find_first_not_of(" \t\n*");
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\n");
    return s.substr(begin, end - begin + 1);
}

std::string xmlEscaped(std::string_view text) {
    std::string s;
    for (const char c : text) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else
            s += c;
    }
    return s;
}

// Parameter names and the comment of every declaration in the header.
std::map<std::string, Declaration> readDeclarations(const std::string &header) {
    std::map<std::string, Declaration> declarations;
    const std::string marker = "ZDS4_CALL ";
    for (std::size_t at = header.find(marker); at != std::string::npos; at = header.find(marker, at + 1)) {
        const std::size_t nameStart = at + marker.size();
        const std::size_t open = header.find('(', nameStart);
        const std::size_t close = header.find(')', open);
        if (open == std::string::npos || close == std::string::npos)
            break;
        const std::string name = header.substr(nameStart, open - nameStart);
        if (name.rfind("ZDS4_", 0) != 0)
            continue;
        Declaration d;
        std::istringstream list(header.substr(open + 1, close - open - 1));
        for (std::string parameter; std::getline(list, parameter, ',');) {
            parameter = trim(parameter);
            const std::size_t last = parameter.find_last_of(" *");
            d.parameterNames.push_back(parameter.substr(last + 1));
        }
        // The comment block that ends right before the declaration's line.
        const std::size_t lineStart = header.rfind('\n', at);
        const std::size_t end = header.rfind("*/", lineStart);
        const std::size_t begin = end == std::string::npos ? std::string::npos : header.rfind("/**", end);
        if (begin != std::string::npos && header.find_first_not_of(" \n", end + 2) >= lineStart) {
            std::istringstream block(header.substr(begin + 3, end - begin - 3));
            bool inDescription = false;
            for (std::string line; std::getline(block, line);) {
                line = trim(line);
                if (line.rfind("@brief ", 0) == 0) {
                    d.summary = line.substr(7);
                    continue;
                }
                if (line.empty()) {
                    inDescription = !d.summary.empty();
                    continue;
                }
                if (line[0] == '@' || line[0] == '\\' || line[0] == '-')
                    break;
                if (inDescription)
                    d.description += (d.description.empty() ? "" : " ") + line;
                else if (!d.summary.empty())
                    d.summary += " " + line;
            }
        }
        declarations[name] = d;
    }
    return declarations;
}

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

struct Limits {
    std::string minimum, maximum, read, write;
    bool threeDecimals = false;
};

Limits limitsOf(std::string_view engine, std::size_t row) {
    auto mnemonic = [](const char *m) { return m ? std::string(m) : std::string(); };
    if (engine == "Real") {
        const auto &r = zds4::exchange::kRealSettings.at(row);
        return {number(r.minimum), number(r.maximum), mnemonic(r.read), mnemonic(r.write), r.threeDecimals != 0};
    }
    if (engine == "Dual") {
        const auto &r = zds4::exchange::kDualOutputSettings.at(row);
        return {number(r.minimum), number(r.maximum), mnemonic(r.read), {}, false};
    }
    const auto &r = engine == "Long" ? zds4::exchange::kLongSettings.at(row) : zds4::exchange::kIntegerSettings.at(row);
    return {std::to_string(r.minimum), std::to_string(r.maximum), mnemonic(r.read), mnemonic(r.write), false};
}

std::string pascalCase(std::string_view exported) { return std::string(exported.substr(5)); }

std::string quoted(std::string_view text) {
    std::string s = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

// One method of Controller for one setting, state or action function.
void writeSettingMethods(std::ostream &cs, const char *name, std::string_view engine, std::size_t row, char target,
                         std::string_view kind, const char *valueType, const Declaration &d) {
    const std::string method = pascalCase(name);
    const Limits l = limitsOf(engine, row);
    const bool head = target == '1';
    const std::string index = head ? "head" : "output";
    const std::string indexDoc = head ? "Head 0 (A) or 1 (B)." : "Output 0 (OUT1) or 1 (OUT2).";
    std::string remarks = std::string(name) + ", target \"" + target + "\"";
    if (kind.rfind("Indexed", 0) == 0 || kind == "UncheckedRead")
        remarks += " plus the " + std::string(head ? "head" : "output") + " index";
    remarks += ".";
    if (!l.read.empty())
        remarks += " Reads with \"" + l.read + "\".";
    if (!l.write.empty())
        remarks += " Writes with \"" + l.write + "\".";
    if (kind != "DualRead" && kind != "MemCopy")
        remarks += " Limits " + l.minimum + " to " + l.maximum + (l.threeDecimals ? " (three decimals sent)." : ".");
    if (!d.description.empty())
        remarks += " " + d.description;
    const std::string summary = xmlEscaped(d.summary.empty() ? method : d.summary);
    auto doc = [&](std::string_view extra) {
        cs << "        /// <summary>" << summary << "</summary>\n"
           << "        /// <remarks>" << xmlEscaped(remarks) << "</remarks>\n"
           << extra << "        /// <exception cref=\"Zds4Exception\">The library returned anything but 0.</exception>\n";
    };
    const std::string limits = ", " + l.minimum + ", " + l.maximum;
    const std::string v = valueType;
    const std::string call = "Native." + std::string(name) + "(SafeHandle";
    const std::string indexParam = "        /// <param name=\"" + index + "\">" + indexDoc + "</param>\n";
    const std::string valueParam = "        /// <param name=\"value\">The value to write.</param>\n";
    const std::string returns = "        /// <returns>The value read.</returns>\n";

    if (kind == "IndexedReadWrite" || kind == "FixedReadWrite") {
        const bool indexed = kind == "IndexedReadWrite";
        const std::string ip = indexed ? "uint " + index : "";
        const std::string ia = indexed ? ", " + index : "";
        doc(std::string(indexed ? indexParam : "") + returns);
        cs << "        public " << v << " " << method << "(" << ip << ")\n        {\n            " << v
           << " value = 0;\n            Check(\"" << name << "\", " << call << ia
           << ", Io.Read, ref value, Bcc));\n            return value;\n        }\n\n";
        doc(std::string(indexed ? indexParam : "") + valueParam);
        cs << "        public void " << method << "(" << ip << (indexed ? ", " : "") << v << " value)\n        {\n"
           << "            CheckValue(\"" << name << "\", " << call << ia << ", Io.Write, ref value, Bcc), value"
           << limits << ");\n        }\n\n";
    } else if (kind == "IndexedRead" || kind == "UncheckedRead") {
        doc(indexParam + returns);
        cs << "        public " << v << " " << method << "(uint " << index << ")\n        {\n            " << v
           << " value = 0;\n            Check(\"" << name << "\", " << call << ", " << index
           << ", ref value, Bcc));\n            return value;\n        }\n\n";
    } else if (kind == "IndexedByValue") {
        doc(indexParam + valueParam);
        cs << "        public void " << method << "(uint " << index << ", uint value)\n        {\n"
           << "            CheckValue(\"" << name << "\", " << call << ", " << index
           << ", Io.Write, value, Bcc), value" << limits << ");\n        }\n\n";
    } else if (kind == "FixedWrite") {
        doc("        /// <param name=\"command\">The command value to send.</param>\n");
        cs << "        public void " << method << "(" << v << " command)\n        {\n"
           << "            CheckValue(\"" << name << "\", " << call << ", ref command, Bcc), command" << limits
           << ");\n        }\n\n";
    } else if (kind == "DualRead") {
        doc("        /// <returns>The record's characters as the controller sent them.</returns>\n");
        cs << "        public string " << method << "()\n        {\n            var record = new byte["
           << zds4::exchange::kDualOutputSettings.at(row).dataLength << "];\n            Check(\"" << name
           << "\", " << call << ", record, Bcc));\n            return Text.Ascii(record, 0, " << zds4::exchange::kDualOutputSettings.at(row).dataLength
           << ");\n        }\n\n";
    } else if (kind == "MemCopy") {
        doc("        /// <param name=\"source\">Memory bank to copy from.</param>\n"
            "        /// <param name=\"destination\">Memory bank to copy to.</param>\n"
            "        /// <param name=\"command\">Command value, 1 to copy.</param>\n");
        cs << "        public void " << method << "(byte source, byte destination, byte command = 1)\n        {\n"
           << "            Check(\"" << name << "\", " << call
           << ", new[] { source, destination, command }, Bcc));\n        }\n\n";
    } else {
        std::cerr << "generate_bindings: " << name << ": kind " << kind << " has no method\n";
        std::exit(1);
    }
}

void writeMeanings(std::ostream &cs, const char *field, zds4::facts::MeaningSource source) {
    cs << "        internal static readonly Dictionary<long, string> " << field << " = new Dictionary<long, string>\n"
       << "        {\n";
    for (const auto &row : zds4::facts::meaningTable(source))
        cs << "            { " << row.code << ", " << quoted(row.text) << " },\n";
    cs << "        };\n\n";
}

const char *sourceName(zds4::facts::MeaningSource source) {
    switch (source) {
    case zds4::facts::MeaningSource::None: break;
    case zds4::facts::MeaningSource::ResultTexts: return "ResultTexts";
    case zds4::facts::MeaningSource::DriverStatusTexts: return "DriverStatusTexts";
    case zds4::facts::MeaningSource::ControllerTexts: return "ControllerTexts";
    }
    return "null";
}

// The one failure sentence: its templates, the tables of meanings, and sample
// lines from the sentence's own function for the binding's tests to match.
void writeFailureTexts(std::ostream &cs) {
    using namespace zds4::facts;
    cs << "    internal static partial class FailureTemplates\n    {\n";
    writeMeanings(cs, "ResultTexts", MeaningSource::ResultTexts);
    writeMeanings(cs, "DriverStatusTexts", MeaningSource::DriverStatusTexts);
    writeMeanings(cs, "ControllerTexts", MeaningSource::ControllerTexts);
    cs << "        // in the order of the cases: sentence, table of its {meaning}, meaning of a code the table lacks\n"
          "        internal static readonly FailureTemplate[] Templates =\n        {\n";
    for (const FailureTemplate &t : failureTemplates())
        cs << "            new FailureTemplate(" << quoted(t.name) << ", " << quoted(t.sentence) << ", "
           << sourceName(t.source) << ", " << quoted(t.unknownMeaning) << "),\n";
    cs << "        };\n\n        // function, result, controller code, detail, the sentence\n"
          "        internal static readonly object[][] Samples =\n        {\n";
    const struct {
        uint32_t result;
        int32_t controller;
        const char *detail;
    } samples[] = {{4, 6, ""},   {4, 0, ""}, {4, -1, ""}, {4, 0x7F, ""}, {5, 0, "401 is outside the limits 100 to 400"},
                   {6, 0, ""},   {9, 0, ""}, {2, 0, ""},  {3, 0, "x"},   {10, 0, ""},
                   {77, 0, ""},  {0, 0, ""}};
    for (const auto &sample : samples)
        cs << "            new object[] { \"ZDS4_HeadSetupMode\", " << sample.result << "u, " << sample.controller << ", "
           << quoted(sample.detail) << ", "
           << quoted(failureSentence("ZDS4_HeadSetupMode", sample.result, sample.controller, sample.detail))
           << " },\n";
    cs << "        };\n\n        // what an empty device list says: {adapters} one of the Adapters texts, {ports} and {simulator}\n"
          "        // a variable's value in double quotes or NotSet\n"
       << "        internal const string NoControllerHint = " << quoted(std::string(kNoControllerHint)) << ";\n"
       << "        internal const string AdaptersPosix = " << quoted(std::string(kAdaptersPosix)) << ";\n"
       << "        internal const string AdaptersWindows = " << quoted(std::string(kAdaptersWindows)) << ";\n"
       << "        internal const string NoAdapter = " << quoted(std::string(kNoAdapter)) << ";\n"
       << "        internal const string NotSet = " << quoted(std::string(kNotSet)) << ";\n    }\n\n";
}

// The buffering procedure's settings in their order, each written through
// Controller with the value the caller's options give it.
void writeProcedure(std::ostream &cs, const std::map<std::string, std::string> &valueTypes) {
    using namespace zds4::facts;
    auto valueOf = [](std::string_view function) {
        for (const ProcedureWrite &w : kBufferingSettings)
            if (function == w.function)
                return w.value;
        std::cerr << "generate_bindings: the buffering procedure writes no " << function << "\n";
        std::exit(1);
    };
    cs << "    internal static partial class BufferingProcedure\n    {\n"
       << "        internal const uint DefaultPoints = " << valueOf("ZDS4_BufferStoreNum") << ";\n"
       << "        internal const uint DefaultRate = " << valueOf("ZDS4_BufferingRate") << ";\n"
       << "        internal const uint StartValue = " << kStartBuffering.value << ";\n"
       << "        internal const uint StopValue = " << kStopBufferingValue << ";\n"
       << "        internal const uint FinishedState = " << kBufferFullState << ";\n"
       << "        internal const int PollMilliseconds = " << kProcedurePollMilliseconds << ";\n\n"
       << "        // value(function, the procedure's value) gives the value to write\n"
       << "        internal static void WriteSettings(Controller c, uint output, Func<string, int, int> value)\n"
       << "        {\n";
    for (const ProcedureWrite &w : kBufferingSettings) {
        const auto type = valueTypes.find(w.function);
        if (type == valueTypes.end()) {
            std::cerr << "generate_bindings: " << w.function << " is no setting function\n";
            std::exit(1);
        }
        const std::string cast = type->second == "int" ? "" : "(" + type->second + ")";
        cs << "            c." << pascalCase(w.function) << "(" << (w.index == ProcedureIndex::Output ? "output, " : "")
           << cast << "value(\"" << w.function << "\", " << w.value << "));\n";
    }
    cs << "        }\n    }\n";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: generate_bindings HEADER OUTPUT\n";
        return 2;
    }
    std::ifstream headerFile(argv[1], std::ios::binary);
    if (!headerFile) {
        std::cerr << "generate_bindings: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream headerText;
    headerText << headerFile.rdbuf();
    const auto declarations = readDeclarations(headerText.str());
    auto declaration = [&](const char *name) -> const Declaration & {
        const auto found = declarations.find(name);
        if (found == declarations.end()) {
            std::cerr << "generate_bindings: " << name << " is not declared in " << argv[1] << "\n";
            std::exit(1);
        }
        return found->second;
    };

    std::ostringstream cs;
    cs << "// Generated by the build from ZDS4_DLL.h and the library's function list; do not edit.\n"
          "using System;\nusing System.Collections.Generic;\nusing System.Runtime.InteropServices;\n\n"
          "namespace Korveth.Zds4\n{\n";

    // The raw functions, one to one with the header.
    cs << "    /// <summary>The library's 126 exported functions as the header declares them. Prefer "
          "<see cref=\"Controller\"/>, which checks every result.</summary>\n"
          "    /// <remarks>Winapi is stdcall on 32-bit Windows and the platform's C convention elsewhere, as "
          "ZDS4_CALL is. The library is ZDS4_DLL.dll on Windows and libZDS4_DLL.so on Linux.</remarks>\n"
          "    public static partial class Native\n    {\n        public const string Library = \"ZDS4_DLL\";\n\n";
#define ZDS4_EXPORT(ordinal, name)                                                                                     \
    {                                                                                                                  \
        static_assert(Prototype<decltype(name)>::returnsResult, #name " must return a result code");                  \
        const Declaration &d = declaration(#name);                                                                     \
        std::vector<std::string> types = Prototype<decltype(name)>::arguments();                                       \
        if (std::string_view(#name) == "ZDS4_Close")                                                                   \
            types[0] = "IntPtr"; /* called by the handle's own release, when it is no longer usable */               \
        for (std::size_t i = 0; i < types.size() && i < d.parameterNames.size(); ++i)                                 \
            if (d.parameterNames[i].rfind("pReserved", 0) == 0)                                                        \
                types[i] = "IntPtr"; /* untyped pointers, which the header spells as the handle's type */             \
        if (types.size() != d.parameterNames.size()) {                                                                 \
            std::cerr << "generate_bindings: cannot read the parameters of " #name "\n";                              \
            return 1;                                                                                                  \
        }                                                                                                              \
        cs << "        /// <summary>" << xmlEscaped(d.summary) << " (ordinal " << ordinal << ")</summary>\n"           \
           << "        [DllImport(Library, EntryPoint = \"" #name "\", CallingConvention = CallingConvention.Winapi, "  \
              "ExactSpelling = true)]\n        public static extern uint " #name "(";                                  \
        for (std::size_t i = 0; i < types.size(); ++i)                                                                 \
            cs << (i ? ", " : "") << types[i] << " " << d.parameterNames[i];                                           \
        cs << ");\n\n";                                                                                                \
    }
#include "exports.inc"
#undef ZDS4_EXPORT
    cs << "    }\n\n";

    // Records, with the sizes and offsets this platform gives them for the binding's tests.
    cs << "    /// <summary>Range and destination of a buffered-data read (4-byte packing on every platform).</summary>\n"
          "    [StructLayout(LayoutKind.Sequential, Pack = "
       << alignof(BufferDataRequest)
       << ")]\n    public struct BufferDataRequest\n    {\n"
          "        public uint TopPoint;\n        public uint EndPoint;\n        public uint DataSize;\n"
          "        public IntPtr Data;\n    }\n\n"
          "    /// <summary>Range and texts of a limit-data transfer: 11 characters per point.</summary>\n"
          "    [StructLayout(LayoutKind.Sequential)]\n    public struct LimitDataRequest\n    {\n"
          "        public uint TopPoint;\n        public uint EndPoint;\n        public IntPtr Data;\n    }\n\n"
          "    /// <summary>Second argument of the maintenance entry: the link below the command protocol.</summary>\n"
          "    [StructLayout(LayoutKind.Sequential)]\n    public struct MaintenanceLink\n    {\n"
          "        public IntPtr Handle;\n        public IntPtr Buffer;\n    }\n\n"
          "    /// <summary>Fifth argument of the maintenance entry: the operation and its two values.</summary>\n"
          "    [StructLayout(LayoutKind.Sequential)]\n    public struct MaintenanceRequest\n    {\n"
          "        public uint Operation;\n        public uint Value1;\n        public uint Value2;\n    }\n\n";
    static_assert(std::is_same_v<decltype(BufferDataRequest::Data), char *> &&
                      std::is_same_v<decltype(LimitDataRequest::Data), char *> &&
                      std::is_same_v<decltype(ZDS4_MaintenanceLink::Handle), ZDS4_HANDLE> &&
                      std::is_same_v<decltype(ZDS4_MaintenanceRequest::Value2), uint32_t>,
                  "the records above follow the header's fields");

    cs << "    internal static class Layouts\n    {\n        // name: size, then offset of each field, as the "
          "generator's platform lays them out\n        internal static readonly Dictionary<string, int[]> Host = "
          "new Dictionary<string, int[]>\n        {\n";
#define ZDS4_LAYOUT(type, cs_name, ...)                                                                                \
    cs << "            { \"" cs_name "\", new[] { " << sizeof(type) << ", " << __VA_ARGS__ << " } },\n";
    ZDS4_LAYOUT(BufferDataRequest, "BufferDataRequest",
                offsetof(BufferDataRequest, TopPoint) << ", " << offsetof(BufferDataRequest, EndPoint) << ", "
                                                      << offsetof(BufferDataRequest, DataSize) << ", "
                                                      << offsetof(BufferDataRequest, Data))
    ZDS4_LAYOUT(LimitDataRequest, "LimitDataRequest",
                offsetof(LimitDataRequest, TopPoint) << ", " << offsetof(LimitDataRequest, EndPoint) << ", "
                                                     << offsetof(LimitDataRequest, Data))
    ZDS4_LAYOUT(ZDS4_MaintenanceLink, "MaintenanceLink",
                offsetof(ZDS4_MaintenanceLink, Handle) << ", " << offsetof(ZDS4_MaintenanceLink, Buffer))
    ZDS4_LAYOUT(ZDS4_MaintenanceRequest, "MaintenanceRequest",
                offsetof(ZDS4_MaintenanceRequest, Operation) << ", " << offsetof(ZDS4_MaintenanceRequest, Value1)
                                                             << ", " << offsetof(ZDS4_MaintenanceRequest, Value2))
#undef ZDS4_LAYOUT
    cs << "        };\n        internal const int HostPointerSize = " << sizeof(void *) << ";\n    }\n\n";

    // A method per setting, state and action function.
    std::map<std::string, std::string> valueTypes;
    cs << "    public sealed partial class Controller\n    {\n";
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind)                                                        \
    writeSettingMethods(cs, #name, #engine, row, target, #kind, ValueType<decltype(name)>::text(), declaration(#name));  \
    valueTypes[#name] = ValueType<decltype(name)>::text();
#include "protocol/functions.inc"
    cs << "    }\n\n";

    // The settings by name, for the checks that name their limits.
    cs << "    internal static class Tables\n    {\n";
    cs << "        // form: mnemonic, lowest point, highest point, bytes per point\n";
    const char *forms[] = {"Normal", "Rapid", "Binary"};
    const std::size_t rows[] = {zds4::buffer::kNormalRow, zds4::buffer::kRapidRow, zds4::buffer::kBinaryRow};
    const std::size_t widths[] = {zds4::facts::kNormalPointBytes, zds4::facts::kRapidPointBytes,
                                  zds4::facts::kBinaryPointBytes};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &r = zds4::buffer::kBufferDataTable[rows[i]];
        cs << "        internal static readonly BufferRow " << forms[i] << "Row = new BufferRow(" << quoted(r.mnemonic)
           << ", " << r.lowestPoint << ", " << r.highestPoint << ", " << widths[i] << ");\n";
    }
    cs << "        // limit-data sets 0 to 3: read mnemonic, write mnemonic, lowest point, highest point\n"
          "        internal static readonly LimitRow[] LimitRows =\n        {\n";
    for (const auto &r : zds4::buffer::kLimitDataTable)
        cs << "            new LimitRow(" << quoted(r.readMnemonic) << ", " << quoted(r.writeMnemonic) << ", "
           << r.lowestPoint << ", " << r.highestPoint << "),\n";
    cs << "        };\n        internal const int LimitTextLength = " << zds4::facts::kLimitPointBytes
       << ";\n    }\n\n";
    writeFailureTexts(cs);
    writeProcedure(cs, valueTypes);
    cs << "}\n";

    const std::string output = argv[2];
    // Left alone when nothing changed, so that nothing downstream rebuilds.
    if (std::ifstream existing(output, std::ios::binary); existing) {
        std::ostringstream old;
        old << existing.rdbuf();
        if (old.str() == cs.str())
            return 0;
    }
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << cs.str();
        if (!out.flush()) {
            std::cerr << "generate_bindings: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "generate_bindings: cannot replace " << output << "\n";
        return 1;
    }
    return 0;
}

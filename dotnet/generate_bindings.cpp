// Writes Zds4.Generated.cs, the .NET binding's picture of the library: a
// DllImport for each of the 126 exported functions with the argument types the
// header declares, the records with their layouts, a method of Controller for
// each of the 110 setting, state and action functions with its limits and
// mnemonics in its documentation, and the texts of the codes. It prints the
// interface model (zds4_model/model.h) and the shared facts in C#: a changed
// argument stops this build instead of reaching a caller.
//
//   generate_bindings HEADER OUTPUT
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/buffer_tables.h"
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/failure_text.h"
#include "zds4_facts/no_controller.h"
#include "zds4_facts/point_widths.h"
#include "zds4_model/model.h"

namespace {

using zds4::model::CType;

// The C# type of each C type as a parameter of a DllImport, in the order of model::CType.
constexpr zds4::model::TypeNames kParameterTypes{{"uint", "int", "[MarshalAs(UnmanagedType.U1)] bool",
                                                  "ControllerHandle", "out ControllerHandle", "ref uint", "ref int",
                                                  "ref int", "ref double", "[In, Out] byte[]",
                                                  "[MarshalAs(UnmanagedType.LPStr)] string", "byte[]",
                                                  "ref BufferDataRequest", "ref LimitDataRequest",
                                                  "ref MaintenanceLink", "ref MaintenanceRequest", "IntPtr"}};
static_assert(kParameterTypes.complete(), "a C# type for every C type of the interface");

// The C# name of a value type, for the Controller's methods.
const char *valueTypeName(CType t) { return t == CType::DoublePtr ? "double" : t == CType::Int32 ? "int" : "uint"; }

// A field of a record: the records hold numbers and pointers only.
const char *fieldType(CType t) {
    switch (t) {
    case CType::UInt32: return "uint";
    case CType::Handle:
    case CType::CharPtr: return "IntPtr";
    default: break;
    }
    std::cerr << "generate_bindings: a record field of type " << zds4::model::cSpelling(t) << " has no C# type\n";
    std::exit(1);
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

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// A limit as C# writes the number: reals with a point, whole numbers without.
std::string limitNumber(const zds4::model::Setting &s, double v) {
    return s.integral() ? std::to_string(static_cast<long long>(v)) : number(v);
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
void writeSettingMethods(std::ostream &cs, const zds4::model::Function &f) {
    using zds4::model::Kind;
    const zds4::model::Setting &l = *f.setting;
    const zds4::model::Comment &d = f.comment;
    const char *name = f.name.c_str();
    const char target = l.target;
    const Kind kind = l.kind;
    const std::string method = pascalCase(name);
    const std::string minimum = limitNumber(l, l.limits[0].minimum), maximum = limitNumber(l, l.limits[0].maximum);
    const bool head = target == '1';
    const std::string index = head ? "head" : "output";
    const std::string indexDoc = head ? "Head 0 (A) or 1 (B)." : "Output 0 (OUT1) or 1 (OUT2).";
    std::string remarks = std::string(name) + ", target \"" + target + "\"";
    if (kind == Kind::IndexedReadWrite || kind == Kind::IndexedRead || kind == Kind::IndexedByValue ||
        kind == Kind::UncheckedRead)
        remarks += " plus the " + std::string(head ? "head" : "output") + " index";
    remarks += ".";
    if (!l.read.empty())
        remarks += " Reads with \"" + l.read + "\".";
    if (!l.write.empty())
        remarks += " Writes with \"" + l.write + "\".";
    if (kind != Kind::DualRead && kind != Kind::MemCopy)
        remarks += " Limits " + l.limits[0].text + (l.threeDecimals ? " (three decimals sent)." : ".");
    if (!d.description.empty())
        remarks += " " + d.description;
    const std::string summary = xmlEscaped(d.summary.empty() ? method : d.summary);
    auto doc = [&](std::string_view extra) {
        cs << "        /// <summary>" << summary << "</summary>\n"
           << "        /// <remarks>" << xmlEscaped(remarks) << "</remarks>\n"
           << extra << "        /// <exception cref=\"Zds4Exception\">The library returned anything but 0.</exception>\n";
    };
    // The refusal's words come from the model, as the tool's and Python's do.
    const std::string limits = ", " + minimum + ", " + maximum + ", " + quoted(l.limits[0].text) + ", " +
                               (l.valueType == CType::DoublePtr ? "true" : "false");
    const std::string v = valueTypeName(l.valueType);
    const std::string call = "Native." + std::string(name) + "(SafeHandle";
    const std::string indexParam = "        /// <param name=\"" + index + "\">" + indexDoc + "</param>\n";
    const std::string valueParam = "        /// <param name=\"value\">The value to write.</param>\n";
    const std::string returns = "        /// <returns>The value read.</returns>\n";

    if (kind == Kind::IndexedReadWrite || kind == Kind::FixedReadWrite) {
        const bool indexed = kind == Kind::IndexedReadWrite;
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
    } else if (kind == Kind::IndexedRead || kind == Kind::UncheckedRead) {
        doc(indexParam + returns);
        cs << "        public " << v << " " << method << "(uint " << index << ")\n        {\n            " << v
           << " value = 0;\n            Check(\"" << name << "\", " << call << ", " << index
           << ", ref value, Bcc));\n            return value;\n        }\n\n";
    } else if (kind == Kind::IndexedByValue) {
        doc(indexParam + valueParam);
        cs << "        public void " << method << "(uint " << index << ", uint value)\n        {\n"
           << "            CheckValue(\"" << name << "\", " << call << ", " << index
           << ", Io.Write, value, Bcc), value" << limits << ");\n        }\n\n";
    } else if (kind == Kind::FixedWrite) {
        doc("        /// <param name=\"command\">The command value to send.</param>\n");
        cs << "        public void " << method << "(" << v << " command)\n        {\n"
           << "            CheckValue(\"" << name << "\", " << call << ", ref command, Bcc), command" << limits
           << ");\n        }\n\n";
    } else if (kind == Kind::DualRead) {
        doc("        /// <returns>The record's characters as the controller sent them.</returns>\n");
        cs << "        public string " << method << "()\n        {\n            var record = new byte["
           << l.recordLength << "];\n            Check(\"" << name
           << "\", " << call << ", record, Bcc));\n            return Text.Ascii(record, 0, " << l.recordLength
           << ");\n        }\n\n";
    } else { // Kind::MemCopy
        doc("        /// <param name=\"source\">Memory bank to copy from.</param>\n"
            "        /// <param name=\"destination\">Memory bank to copy to.</param>\n"
            "        /// <param name=\"command\">Command value, 1 to copy.</param>\n");
        cs << "        public void " << method << "(byte source, byte destination, byte command = 1)\n        {\n"
           << "            Check(\"" << name << "\", " << call
           << ", new[] { source, destination, command }, Bcc));\n        }\n\n";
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
    const std::optional<zds4::model::Interface> read = zds4::model::readInterfaceFile(argv[1], "generate_bindings");
    if (!read)
        return 1;
    const zds4::model::Interface &api = *read;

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
    for (const zds4::model::Function &f : api.functions) {
        if (f.result != CType::UInt32) {
            std::cerr << "generate_bindings: " << f.name << " must return a result code\n";
            return 1;
        }
        cs << "        /// <summary>" << xmlEscaped(f.comment.summary) << " (ordinal " << f.ordinal << ")</summary>\n"
           << "        [DllImport(Library, EntryPoint = \"" << f.name
           << "\", CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]\n        public static extern uint "
           << f.name << "(";
        for (std::size_t i = 0; i < f.parameters.size(); ++i) {
            const zds4::model::Parameter &p = f.parameters[i];
            std::string type = kParameterTypes[p.type];
            if (f.name == "ZDS4_Close")
                type = "IntPtr"; // called by the handle's own release, when it is no longer usable
            cs << (i ? ", " : "") << type << " " << p.name;
        }
        cs << ");\n\n";
    }
    cs << "    }\n\n";

    // Records, with the sizes and offsets this platform gives them for the binding's tests.
    const struct {
        const char *name, *csName, *summary;
        bool packed; // the header packs it by 4 on every platform
    } records[] = {
        {"BufferDataRequest", "BufferDataRequest",
         "Range and destination of a buffered-data read (4-byte packing on every platform).", true},
        {"LimitDataRequest", "LimitDataRequest", "Range and texts of a limit-data transfer: 11 characters per point.",
         false},
        {"ZDS4_MaintenanceLink", "MaintenanceLink",
         "Second argument of the maintenance entry: the link below the command protocol.", false},
        {"ZDS4_MaintenanceRequest", "MaintenanceRequest",
         "Fifth argument of the maintenance entry: the operation and its two values.", false},
    };
    auto recordNamed = [&](std::string_view name) -> const zds4::model::Record & {
        for (const zds4::model::Record &r : api.records)
            if (r.name == name)
                return r;
        std::cerr << "generate_bindings: the header has no record " << name << "\n";
        std::exit(1);
    };
    if (std::size(records) != api.records.size()) {
        std::cerr << "generate_bindings: a record of the header has no C# struct\n";
        return 1;
    }
    for (const auto &r : records) {
        const zds4::model::Record &record = recordNamed(r.name);
        cs << "    /// <summary>" << r.summary << "</summary>\n    [StructLayout(LayoutKind.Sequential";
        if (r.packed)
            cs << ", Pack = " << record.alignment;
        cs << ")]\n    public struct " << r.csName << "\n    {\n";
        for (const zds4::model::Field &field : record.fields)
            cs << "        public " << fieldType(field.type) << " " << field.name << ";\n";
        cs << "    }\n\n";
    }

    cs << "    internal static class Layouts\n    {\n        // name: size, then offset of each field, as the "
          "generator's platform lays them out\n        internal static readonly Dictionary<string, int[]> Host = "
          "new Dictionary<string, int[]>\n        {\n";
    for (const auto &r : records) {
        const zds4::model::Record &record = recordNamed(r.name);
        cs << "            { \"" << r.csName << "\", new[] { " << record.size;
        for (const zds4::model::Field &field : record.fields)
            cs << ", " << field.offset;
        cs << " } },\n";
    }
    cs << "        };\n        internal const int HostPointerSize = " << api.pointerSize << ";\n    }\n\n";

    // A method per setting, state and action function.
    std::map<std::string, std::string> valueTypes;
    cs << "    public sealed partial class Controller\n    {\n";
    for (const zds4::model::Function *f : api.settings()) {
        writeSettingMethods(cs, *f);
        valueTypes[f->name] = valueTypeName(f->setting->valueType);
    }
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

    return zds4::model::writeIfChanged(argv[2], cs.str(), "generate_bindings") ? 0 : 1;
}

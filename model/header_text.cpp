// What only the header's text says of a function: its parameters' names and
// directions and the comment before its declaration.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "internal.h"

namespace zds4::model {
namespace {

// The default front set also drops the stars that open a comment line, but the back set does not,
// so a star at the end stays. A text of nothing but front characters gives an empty string.
std::string trimmed(std::string_view s, const char *front = " \t\n*") {
    const std::size_t begin = s.find_first_not_of(front);
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = s.find_last_not_of(" \t\n");
    return std::string(s.substr(begin, end - begin + 1));
}

// One line of a comment block without its leading " * " (or " *< ") and trailing spaces.
std::string commentLine(const std::string &l) {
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
    return content;
}

Comment comment(std::string_view block) {
    Comment c;
    std::istringstream lines{std::string(block)};
    bool inDescription = false, ended = false;
    for (std::string raw; std::getline(lines, raw);) {
        std::string line = commentLine(raw);
        bool brief = false;
        for (const std::string_view command : {"@brief ", "\\brief "})
            if (line.rfind(command, 0) == 0) {
                line.erase(0, command.size());
                brief = command[0] == '@';
            }
        if (!c.text.empty() || !line.empty())
            c.text += line + "\n";
        // The summary and the prose after it end at the first command or list.
        const std::string plain = trimmed(line);
        // Tested only after the line has gone into c.text: @param lines come after the summary has
        // ended, and readInterface looks them up in that text.
        if (ended)
            continue;
        if (brief) {
            c.summary = plain;
        } else if (plain.empty()) {
            // A blank line after the summary opens the description; one before it changes nothing.
            // The lines "@brief Reads a value.", "Now.", "" and "Slow." give the summary "Reads a
            // value. Now." and the description "Slow.".
            inDescription = !c.summary.empty();
        } else if (plain[0] == '@' || plain[0] == '\\' || plain[0] == '-') {
            ended = true;
        } else if (inDescription) {
            c.description += (c.description.empty() ? "" : " ") + plain;
        } else if (!c.summary.empty()) {
            c.summary += " " + plain;
        }
    }
    while (!c.text.empty() && c.text.back() == '\n')
        c.text.pop_back();
    return c;
}

// The comment block that ends right before the declaration's line, or nothing.
std::string_view blockBefore(std::string_view header, std::size_t declaration) {
    // The declaration's position is inside its line, so the block is sought back from the newline
    // before that line. Only spaces and newlines may lie between; any other character there means
    // no comment.
    const std::size_t line = header.rfind('\n', declaration);
    if (line == std::string_view::npos)
        return {};
    std::size_t end = line;
    while (end > 0 && (header[end - 1] == ' ' || header[end - 1] == '\n'))
        --end;
    if (end < 2 || header.substr(end - 2, 2) != "*/")
        return {};
    const std::size_t begin = header.rfind("/*", end - 2);
    return begin == std::string_view::npos ? std::string_view{} : header.substr(begin + 2, end - 2 - begin - 2);
}

// "@param[out] phHandle ...": the direction the comment gives the parameter, if any.
std::optional<Direction> documentedDirection(const std::string &text, const std::string &parameter) {
    for (const auto &[tag, direction] : {std::pair{"@param[out] ", Direction::Out}, {"@param[in,out] ", Direction::InOut},
                                         {"@param[in] ", Direction::In}}) {
        const std::string marker = tag + parameter;
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const std::size_t after = at + marker.size();
            // The name must end here, or "ph" would take the direction of "phHandle"; a longer
            // name only moves the search on.
            if (after == text.size() || text[after] == ' ' || text[after] == '\n')
                return direction;
        }
    }
    return std::nullopt;
}

} // namespace

// Takes the functions and their types from buildInterface and fills in names, directions and
// comments from the header. An empty header gives the bare interface and no error; otherwise the
// caller must check error before it uses api, which may be only partly filled.
Reading readInterface(std::string_view header) {
    Reading reading{buildInterface(), {}};
    if (header.empty())
        return reading;
    const std::string_view marker = "ZDS4_CALL ";
    for (std::size_t at = header.find(marker); at != std::string_view::npos; at = header.find(marker, at + 1)) {
        const std::size_t nameStart = at + marker.size();
        const std::size_t open = header.find('(', nameStart);
        const std::size_t close = header.find(')', open);
        if (open == std::string_view::npos || close == std::string_view::npos)
            break;
        const std::string_view name = header.substr(nameStart, open - nameStart);
        Function *f = reading.api.find(name);
        if (!f)
            continue;
        std::vector<std::string> names;
        std::vector<bool> untyped; // spelled "void *": the same C type as the handle, but no handle
        std::istringstream list{std::string(header.substr(open + 1, close - open - 1))};
        for (std::string parameter; std::getline(list, parameter, ',');) {
            parameter = trimmed(parameter);
            // Takes what follows the last space or star: "const char *path" gives "path". With
            // neither present, npos + 1 is 0 and the whole text becomes the name.
            names.push_back(parameter.substr(parameter.find_last_of(" *") + 1));
            untyped.push_back(parameter.rfind("void *", 0) == 0 || parameter.rfind("void* ", 0) == 0);
        }
        if (names.size() != f->parameters.size()) {
            reading.error = "cannot read the parameters of " + f->name;
            return reading;
        }
        // Has to be set before the loop below, which reads the directions from its text.
        f->comment = comment(blockBefore(header, at));
        for (std::size_t i = 0; i < names.size(); ++i) {
            Parameter &p = f->parameters[i];
            p.name = names[i];
            if (untyped[i] && p.type == CType::Handle)
                p.type = CType::VoidPtr;
            p.direction = documentedDirection(f->comment.text, p.name).value_or(Direction::In);
        }
    }
    // An empty first name shows that the loop above never filled the function in. One without
    // parameters leaves no such sign and is not reported.
    for (const Function &f : reading.api.functions)
        if (!f.parameters.empty() && f.parameters[0].name.empty()) {
            reading.error = f.name + " is not declared in the header";
            break;
        }
    return reading;
}

std::optional<Interface> readInterfaceFile(const std::string &path, const char *program) {
    const std::optional<std::string> header = readFile(path);
    if (!header) {
        std::cerr << program << ": cannot read " << path << "\n";
        return std::nullopt;
    }
    Reading reading = readInterface(*header);
    if (!reading.error.empty()) {
        std::cerr << program << ": " << path << ": " << reading.error << "\n";
        return std::nullopt;
    }
    // api is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(reading.api);
}

std::optional<std::string> readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets only the failbit of text, which is not tested, so the result is an empty
    // string and not nullopt.
    text << file.rdbuf();
    return text.str();
}

// True means that path holds text, whether it was written now or already did. A file left alone
// keeps its modification time, so build steps that go by it need not run again.
bool writeIfChanged(const std::string &path, const std::string &text, const char *program) {
    if (const std::optional<std::string> old = readFile(path); old && *old == text)
        return true;
    // Written beside the target, so that the rename stays within one directory and path itself is
    // not open while the text goes out.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed and tested here because the destructor closes the file without reporting a
        // failure; on failure path keeps its old content.
        if (!out.flush()) {
            std::cerr << program << ": cannot write " << temporary << "\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << program << ": cannot replace " << path << "\n";
        return false;
    }
    return true;
}

} // namespace zds4::model

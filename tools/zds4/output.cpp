#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"

namespace zds4::cli {

CsvTarget::CsvTarget(Output &o, const std::string &path) : out_(o.out), path_(path) {
    if (path == "-")
        return;
    file_ = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file_)
        throw Failure(kExitFile, "zds4: cannot write " + path + ": " + std::strerror(errno));
}

void CsvTarget::close() {
    if (!file_)
        return;
    file_->close();
    if (!*file_)
        throw Failure(kExitFile, "zds4: writing " + path_ + " failed");
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace zds4::cli

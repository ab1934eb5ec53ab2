/*
 * Makes the checks that parseConfig runs around the CLI11 parse, each returning a text for the
 * user or nothing when all is well. They share no state and throw no ConfigError themselves: the
 * caller decides whether a text stops the start or becomes a warning.
 */
#include "config_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace zds4::gateway {
namespace {

// The result points into the caller's string and is valid only as long as that string. A \r is cut
// at the end only, for files with Windows line ends.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<std::string> passwordArgument(int argc, const char *const *argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") // what follows is no option
            break;
        // Matches the exact word or the form with "=", so --password-file passes.
        if (a == "--password" || a.rfind("--password=", 0) == 0)
            return "zds4-gateway: --password is not taken: a password on the command line shows in every process "
                   "listing; give it in ZDS4_GATEWAY_PASSWORD or in a file (--password-file)";
    }
    return std::nullopt;
}

std::string unexpectedArguments(const std::vector<std::string> &extras) {
    std::string names;
    std::size_t values = 0;
    for (const std::string &word : extras) {
        // Words without a leading dash, and a lone "-", are counted but not shown.
        if (word.size() < 2 || word.front() != '-') {
            ++values;
            continue;
        }
        names += names.empty() ? "" : ", ";
        // Cuts at the first "=", so "--foo=bar" is listed as "--foo"; without one the whole word
        // stays. For "-P s3cret" the message names -P and counts 1 word.
        names += word.substr(0, word.find('='));
    }
    std::string text = "zds4-gateway: not taken: ";
    text += names.empty() ? "" : names;
    if (values > 0)
        text += (names.empty() ? "" : ", and ") + std::to_string(values) + (values == 1 ? " word" : " words") +
                " that no option takes (not shown: it may be a secret)";
    return text + " (zds4-gateway --help lists the options)";
}

std::optional<std::string> configFileRefusal(const std::string &path, const std::vector<std::string> &known) {
    // A file that does not open gives no lines and therefore no refusal.
    std::ifstream in(path);
    std::size_t number = 0;
    for (std::string text; std::getline(in, text);) {
        // Counts before blank lines, comments and section heads are skipped, so the number agrees
        // with an editor's.
        ++number;
        const std::string_view line = trimmed(text);
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
            continue;
        std::string key(trimmed(line.substr(0, line.find('='))));
        // Lets client_id stand for client-id.
        std::replace(key.begin(), key.end(), '_', '-');
        const std::string where = "zds4-gateway: " + path + " line " + std::to_string(number) + ": ";
        // Comes before the search in known, so a password line gets advice instead of "unknown
        // setting".
        if (key == "password")
            return where + "a password is not taken from the configuration file; give it in "
                           "ZDS4_GATEWAY_PASSWORD or in a file of its own (password-file)";
        if (std::find(known.begin(), known.end(), key) == known.end())
            return where + "unknown setting \"" + key.substr(0, 64) + "\" (zds4-gateway --help lists them)";
    }
    return std::nullopt;
}

std::optional<std::string> passwordFileWarning(const std::string &path) {
    struct stat st {};
    // A file that stat cannot reach gives no warning. Only read permission for group or others
    // counts.
    if (stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IROTH)) == 0)
        return std::nullopt;
    char mode[8];
    // The mask leaves at most four octal digits, which fit the buffer. Mode 0644 is reported as
    // readable by every user, 0640 by its group.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "the password file " + path + " can be read by " + ((st.st_mode & S_IROTH) ? "every user" : "its group") +
           " (mode " + mode + "); chmod 600 " + path + " keeps it yours";
}

} // namespace zds4::gateway

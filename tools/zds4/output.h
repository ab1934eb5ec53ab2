// Where a command writes: standard output and error (the caller's streams, so
// that tests can run the tool in process), the output form, and CSV targets.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace zds4::cli {

struct Output {
    std::ostream &out;
    std::ostream &err;
    bool json = false;
    bool errIsTerminal = false; // a progress bar is drawn only on a terminal
};

// A CSV destination: a file, or standard output for "-". Throws a Failure
// (kExitFile) when the file cannot be created, and on close when writing failed.
class CsvTarget {
public:
    CsvTarget(Output &o, const std::string &path);
    std::ostream &stream() { return file_ ? *file_ : out_; }
    bool toStandardOutput() const { return !file_; }
    void close();

private:
    std::ostream &out_;
    std::string path_;
    std::unique_ptr<std::ofstream> file_;
};

// s as a JSON string literal, quotes included.
std::string jsonString(std::string_view s);

} // namespace zds4::cli

// Collects the library's trace texts while it lives.
#pragma once

#include <string>
#include <vector>

#include "link/trace.h"

namespace zds4::test {

// Points the trace sink at a static function while it lives and detaches it at the end. The sink
// receives no object, so instances share one static list, which each constructor empties; keep one
// capture alive at a time.
class TraceCapture {
public:
    TraceCapture() {
        texts().clear();
        setTraceSink(&collect);
    }
    ~TraceCapture() { setTraceSink(nullptr); }
    const std::vector<std::string> &lines() const { return texts(); }
    bool contains(const std::string &text) const {
        for (const std::string &t : texts())
            if (t == text)
                return true;
        return false;
    }

private:
    static std::vector<std::string> &texts() {
        static std::vector<std::string> all;
        return all;
    }
    static void collect(const char *text) { texts().emplace_back(text); }
};

} // namespace zds4::test

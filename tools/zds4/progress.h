// The progress bar of a long wait, drawn on standard error when it is a terminal:
//   [#########...........]  412 / 1000 points  00:02 elapsed  ~00:03 left
#pragma once

#include <cstdint>
#include <string>

#include "output.h"

namespace zds4::cli {

// One line of the bar, without line end; the estimate appears once a point is stored.
std::string progressLine(uint32_t stored, uint32_t asked, double elapsedSeconds, unsigned barWidth = 30);

class ProgressBar {
public:
    explicit ProgressBar(Output &o, bool enabled) : o_(o), enabled_(enabled) {}
    ~ProgressBar() { finish(); }
    void update(uint32_t stored, uint32_t asked, double elapsedSeconds);
    // Ends the line so that what follows starts on a fresh one.
    void finish();

private:
    Output &o_;
    bool enabled_;
    bool drawn_ = false;
};

} // namespace zds4::cli

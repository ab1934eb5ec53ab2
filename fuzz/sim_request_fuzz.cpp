// The simulated controller's request parser: any bytes, in pieces of any size,
// against a fresh controller on a clock that moves with the input.
#include <algorithm>
#include <string>

#include "zds4_sim/controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // A copy of one controller after power-on: building one costs far more than a run.
    static const zds4::sim::Controller powerOn(1, [] { return uint64_t{0}; });
    uint64_t now = 0;
    zds4::sim::Controller controller = powerOn;
    controller.setClock([&now] { return now; });
    // The first byte: how many bytes arrive at a time, and whether a late
    // frame's rest waits longer than the controller keeps it.
    const size_t piece = 1 + (data[0] & 0x3f);
    const uint64_t pause = (data[0] & 0x40) ? 6000000 : 1000;
    std::string out;
    for (size_t at = 1; at < size; at += piece) {
        controller.receive(data + at, std::min(piece, size - at), out);
        now += pause;
        out.clear();
    }
    return 0;
}

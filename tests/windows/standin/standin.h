// The stand-in driver DLL beside the program, as the test and the benchmark
// reach it: its controls, and the configurations they start from.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "link/module_path_windows.h"
#include "standin_control.h"

namespace zds4::standin {

class StandIn {
public:
    // Loads the same module the library finds beside the program.
    StandIn() {
        module_ = LoadLibraryW((zds4::moduleFolder(nullptr) + L"ftd2xx.dll").c_str());
        if (!module_)
            return;
        bind(configure_, "StandIn_Configure");
        bind(counters_, "StandIn_Counters");
        bind(advance_, "StandIn_AdvanceClock");
        bind(canned_, "StandIn_CannedReply");
        bind(query_, "StandIn_Query");
    }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    bool ready() const { return configure_ && counters_ && advance_ && canned_ && query_; }
    void configure(const Config &c) const { configure_(&c); }
    Counters counters() const {
        Counters c;
        counters_(&c);
        return c;
    }
    void advanceClock(uint32_t ms) const { advance_(ms); }
    void cannedReply(const std::string &reply) const { canned_(reply.data(), static_cast<uint32_t>(reply.size())); }
    // The controller's reply to one request frame, straight from the model.
    std::string query(uint32_t device, const std::string &frame) const {
        std::string reply(2 << 20, '\0');
        reply.resize(query_(device, frame.c_str(), reply.data(), static_cast<uint32_t>(reply.size())));
        return reply;
    }

private:
    template <typename F> void bind(F &slot, const char *name) {
        slot = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
    ConfigureFn configure_ = nullptr;
    CountersFn counters_ = nullptr;
    AdvanceClockFn advance_ = nullptr;
    CannedReplyFn canned_ = nullptr;
    QueryFn query_ = nullptr;
};

inline Config packets() {
    Config c;
    c.delivery = Delivery::Packets;
    return c;
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace zds4::standin

// The simulated transport: ZDS4_SIMULATOR=N adds N independent simulated
// controllers, SIM00001 ... SIM0000N, to the device list. Each keeps its state
// for the life of the process, across close and open, like a powered device.
// The library knows it only as a device source: this target adds itself to the
// driver's sources when the program or library that holds it is loaded.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "link/transport.h"
#include "simulator/core/controller.h"

namespace zds4::driver {

// Most simulated controllers ZDS4_SIMULATOR may ask for.
constexpr unsigned kMaxSimulatedDevices = 99;

// Runs fn on the model of SIM0000<index + 1> with its lock held (tests and tools).
void withSimulatedController(unsigned index, const std::function<void(sim::Controller &)> &fn);

// Opens SIM0000<index + 1> without the device list; FT_DEVICE_NOT_OPENED if it is open.
FT_STATUS openSimulatedDevice(unsigned index, std::unique_ptr<Device> &out);

// The simulated controllers ZDS4_SIMULATOR asks for, in serial number order.
std::vector<DeviceEntry> listSimulatedDevices();

} // namespace zds4::driver

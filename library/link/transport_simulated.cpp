// Simulated controllers from ZDS4_SIMULATOR; filled in with the simulator.
#include "link/transport.h"

namespace zds4::driver {

std::vector<DeviceEntry> listSimulatedDevices() { return {}; }

} // namespace zds4::driver

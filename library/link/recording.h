// Recording and replay of the link. ZDS4_RECORD=FILE appends every open,
// exchange and close of every device to FILE (see recording_format.h);
// ZDS4_REPLAY=FILE lists, after every other device, one controller for each
// serial number in a recording, which answers each request with the reply
// recorded for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/transport.h"

namespace zds4::driver {

// The device as it is, or wrapped so that what crosses it is recorded, when
// ZDS4_RECORD names a file that can be opened.
std::unique_ptr<Device> recordIfAsked(std::unique_ptr<Device> device, const std::string &serial);
// An open as the recording sees it, for an open that failed.
void recordFailedOpen(const std::string &serial, FT_STATUS status);

// ZDS4_REPLAY's controllers, in the order their serial numbers first appear.
// ZDS4_REPLAY_TIMING=fast hands every reply over at once instead of at its
// recorded pace; ZDS4_REPLAY_REPORT=FILE appends, at each close, how many of
// the device's recorded exchanges were replayed and the first mismatch.
std::vector<DeviceEntry> listReplayedDevices();

} // namespace zds4::driver

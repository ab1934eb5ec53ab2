// Port listing: FTDI adapters found under /dev/serial/by-id, then the ZDS4_PORTS entries.
#include "link/transport_serial.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "link/trace.h"

namespace zds4::driver {
namespace {

DeviceEntry entryFor(std::string serial, std::string path) {
    DeviceEntry entry;
    entry.serialNumber = std::move(serial);
    entry.open = [path = std::move(path)](std::unique_ptr<Device> &out) { return openSerialPort(path, out); };
    return entry;
}

} // namespace

std::vector<DeviceEntry> parsePortList(const char *ports) {
    std::vector<DeviceEntry> list;
    if (!ports)
        return list;
    std::string_view rest(ports);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (item.empty())
            continue;
        std::string serial, path;
        const size_t eq = item.find('=');
        if (eq != std::string_view::npos) {
            serial = std::string(item.substr(0, eq));
            path = std::string(item.substr(eq + 1));
        } else {
            path = std::string(item);
            const size_t slash = path.find_last_of('/');
            serial = slash == std::string::npos ? path : path.substr(slash + 1);
        }
        if (serial.empty() || path.empty() || serial.size() > kMaxSerialLength) {
            trace("ZDS4_PORTS: entry \"%.*s\" left out (serial number empty or longer than %u characters)\n",
                  static_cast<int>(item.size()), item.data(), kMaxSerialLength);
            continue;
        }
        list.push_back(entryFor(std::move(serial), std::move(path)));
    }
    return list;
}

std::string serialFromById(const std::string &name) {
    // usb-FTDI_<product>_<serial>-if00-port0
    if (name.rfind("usb-FTDI_", 0) != 0)
        return {};
    std::string base = name;
    const size_t ifAt = base.rfind("-if");
    if (ifAt != std::string::npos)
        base.resize(ifAt);
    const size_t underscore = base.find_last_of('_');
    if (underscore == std::string::npos || underscore + 1 >= base.size())
        return {};
    std::string serial = base.substr(underscore + 1);
    return serial.size() <= kMaxSerialLength ? serial : std::string{};
}

std::vector<DeviceEntry> listSerialPorts() {
    std::vector<DeviceEntry> list;
    const char *byId = "/dev/serial/by-id";
    if (DIR *dir = ::opendir(byId)) {
        std::vector<std::string> names;
        while (const dirent *e = ::readdir(dir))
            names.emplace_back(e->d_name);
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            std::string serial = serialFromById(name);
            if (!serial.empty())
                list.push_back(entryFor(std::move(serial), std::string(byId) + "/" + name));
        }
    }
    for (DeviceEntry &entry : parsePortList(std::getenv("ZDS4_PORTS")))
        list.push_back(std::move(entry));
    return list;
}

} // namespace zds4::driver

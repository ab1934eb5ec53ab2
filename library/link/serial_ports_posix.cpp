// Port listing: FTDI adapters found by their USB attributes (or, without
// sysfs, under /dev/serial/by-id), then the ZDS4_PORTS entries; names of one
// file are one device.
#include "link/transport_serial.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "link/trace.h"
#include "link/usb_ports.h"

namespace zds4::driver {
namespace {

DeviceEntry entryFor(std::string serial, std::string path) {
    DeviceEntry entry;
    entry.serialNumber = std::move(serial);
    entry.open = [path = std::move(path)](std::unique_ptr<Device> &out) { return openSerialPort(path, out); };
    return entry;
}

// "SERIAL=PATH" and "PATH" entries as serial number and path.
std::vector<std::pair<std::string, std::string>> parsePortPairs(const char *ports) {
    std::vector<std::pair<std::string, std::string>> list;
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
            traceReason(protocol::TraceReason::Configuration, "ZDS4_PORTS: entry \"%.*s\" left out (serial number empty or longer than %u characters)\n",
                  static_cast<int>(item.size()), item.data(), kMaxSerialLength);
            continue;
        }
        list.emplace_back(std::move(serial), std::move(path));
    }
    return list;
}

} // namespace

std::vector<DeviceEntry> parsePortList(const char *ports) {
    std::vector<DeviceEntry> list;
    for (auto &[serial, path] : parsePortPairs(ports))
        list.push_back(entryFor(std::move(serial), std::move(path)));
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

namespace {

// A listed port with what identifies its file.
struct ListedPort {
    std::string serial;
    std::string path;
    bool known = false; // the file exists; dev and ino are set
    int error = 0;      // why it is not known
    dev_t dev = 0;
    ino_t ino = 0;
};

ListedPort listed(std::string serial, std::string path) {
    ListedPort port{std::move(serial), std::move(path)};
    struct stat st{};
    if (::stat(port.path.c_str(), &st) == 0) {
        port.known = true;
        port.dev = st.st_dev;
        port.ino = st.st_ino;
    } else {
        port.error = errno;
    }
    return port;
}

// by-id names, sorted, with the tty each one leads to.
std::vector<std::pair<std::string, std::string>> byIdLinks(const std::string &devRoot) {
    const std::string byId = devRoot + "/serial/by-id";
    std::vector<std::pair<std::string, std::string>> links;
    if (DIR *dir = ::opendir(byId.c_str())) {
        while (const dirent *e = ::readdir(dir))
            if (e->d_name[0] != '.')
                links.emplace_back(byId + "/" + e->d_name, std::string{});
        ::closedir(dir);
    }
    std::sort(links.begin(), links.end());
    for (auto &link : links)
        link.second = ttyNameOf(link.first);
    return links;
}

// The interface number of a by-id name ("...-if01-port0"), or -1.
int interfaceOfById(const std::string &name) {
    const size_t at = name.rfind("-if");
    if (at == std::string::npos || at + 5 > name.size())
        return -1;
    const char hi = name[at + 3], lo = name[at + 4];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return -1;
    return (hi - '0') * 10 + (lo - '0');
}

} // namespace

std::vector<DeviceEntry> listSerialPorts() {
    const DeviceTree tree = deviceTree();
    const auto links = byIdLinks(tree.dev);
    std::vector<ListedPort> ports;

    // Adapters bound to the FTDI driver, by their USB attributes; opened
    // through their by-id name where there is one, for a stable name.
    std::vector<std::string> ttysSeen;
    for (const UsbSerialPort &usb : scanFtdiPorts(tree.sys)) {
        std::string path = tree.dev + "/" + usb.tty;
        for (const auto &[link, tty] : links)
            if (tty == usb.tty) {
                path = link;
                break;
            }
        ttysSeen.push_back(usb.tty);
        ports.push_back(listed(usb.serialNumber, std::move(path)));
    }

    // Without sysfs (containers, minimal images) the by-id names are all
    // there is. The interfaces of a multi-port chip share a serial number
    // there, so each gets its interface letter as the vendor's driver does.
    std::vector<std::pair<std::string, std::string>> fromNames; // serial, link
    for (const auto &[link, tty] : links) {
        if (std::find(ttysSeen.begin(), ttysSeen.end(), tty) != ttysSeen.end())
            continue;
        const std::string name = link.substr(link.find_last_of('/') + 1);
        if (std::string serial = serialFromById(name); !serial.empty())
            fromNames.emplace_back(std::move(serial), link);
    }
    for (const auto &[serial, link] : fromNames) {
        const std::string &mine = serial; // clang 14 cannot capture a structured binding
        const bool shared = std::count_if(fromNames.begin(), fromNames.end(),
                                          [&mine](const auto &other) { return other.first == mine; }) > 1;
        const int interfaceNumber = interfaceOfById(link);
        std::string name = serial;
        if (shared)
            name = interfaceNumber >= 0 ? withInterfaceLetter(serial, static_cast<unsigned>(interfaceNumber)) : "";
        if (name.empty() || name.size() > kMaxSerialLength) {
            traceReason(protocol::TraceReason::Configuration, "%s: left out (no serial number of at most %u characters)\n", link.c_str(), kMaxSerialLength);
            continue;
        }
        ports.push_back(listed(std::move(name), link));
    }

    // A named port that is not there is no controller: left out, never listed to fail at open.
    for (auto &[serial, path] : parsePortPairs(std::getenv("ZDS4_PORTS"))) {
        ListedPort port = listed(std::move(serial), std::move(path));
        if (!port.known) {
            traceReason(protocol::TraceReason::Configuration, "ZDS4_PORTS: entry \"%s=%s\" left out: %s\n", port.serial.c_str(), port.path.c_str(),
                  std::strerror(port.error));
            continue;
        }
        ports.push_back(std::move(port));
    }

    // Names of one file (a by-id link and its tty, a path given twice) are one device; a
    // sorted index keeps this linear in the number of names, however many there are.
    std::vector<DeviceEntry> list;
    std::map<std::pair<dev_t, ino_t>, const ListedPort *> kept;
    for (const ListedPort &port : ports) {
        if (port.known) {
            const auto [at, added] = kept.try_emplace({port.dev, port.ino}, &port);
            if (!added) {
                traceReason(protocol::TraceReason::Configuration, "%s=%s: left out, the same port as %s=%s\n", port.serial.c_str(), port.path.c_str(),
                      at->second->serial.c_str(), at->second->path.c_str());
                continue;
            }
        }
        list.push_back(entryFor(port.serial, port.path));
    }
    return list;
}

} // namespace zds4::driver

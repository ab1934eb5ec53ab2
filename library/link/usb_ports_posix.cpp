// sysfs walks for USB serial adapters. Nothing here opens a tty; on a system
// without sysfs every scan simply finds nothing.
#include "link/usb_ports.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "link/trace.h"

namespace zds4::driver {
namespace {

// Function-local statics here and in treeSlot() are built on first use, so a call made while other
// files' globals are still being initialised finds them ready.
std::mutex &treeMutex() {
    static std::mutex m;
    return m;
}

// Hands out a reference without locking; a caller holds treeMutex() for as long as it uses it.
DeviceTree &treeSlot() {
    static DeviceTree tree;
    return tree;
}

// The first line of a small attribute file, without its line end; "" when absent.
std::string attribute(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[128];
    // One read of at most 127 bytes, so a longer value comes back cut off.
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return {};
    std::string value(text, static_cast<size_t>(n));
    // Without a newline find() gives npos and the minimum keeps the whole text: "0403\n" and
    // "0403" both end up four characters long.
    value.resize(std::min(value.find('\n'), value.size()));
    return value;
}

// Gives 0 for text that does not start with a number, so callers cannot tell a missing attribute
// from a real 0. Whatever follows the digits is ignored.
unsigned number(const std::string &text, int base) {
    char *end = nullptr;
    const unsigned long n = std::strtoul(text.c_str(), &end, base);
    return end != text.c_str() && n <= UINT_MAX ? static_cast<unsigned>(n) : 0;
}

// Resolves every symbolic link on the way; "" when the path does not exist or cannot be resolved.
std::string realPath(const std::string &path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string{};
}

// "/a/b" gives "/a"; a path directly under the root, or one without a slash, gives "".
std::string parentOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string{} : path.substr(0, slash);
}

std::string lastComponent(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder that cannot be opened counts as empty. Names come in readdir() order, which is
// unspecified.
std::vector<std::string> entriesOf(const std::string &dirPath) {
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(dirPath.c_str())) {
        while (const dirent *e = ::readdir(dir))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// ttyUSB2 before ttyUSB10.
bool ttyOrder(const std::string &a, const std::string &b) {
    // With a common prefix the shorter name has the smaller number, so length decides first and
    // text only between equals.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

// Returns a copy made under the lock, so a later setDeviceTree() cannot change strings the caller
// is still using.
DeviceTree deviceTree() {
    std::lock_guard lock(treeMutex());
    return treeSlot();
}

void setDeviceTree(DeviceTree tree) {
    std::lock_guard lock(treeMutex());
    treeSlot() = std::move(tree);
}

std::string ttyNameOf(const std::string &path) {
    const std::string target = realPath(path);
    return target.empty() ? target : lastComponent(target);
}

std::string withInterfaceLetter(const std::string &serial, unsigned interfaceNumber) {
    // Interface 0 gives "A" and 1 gives "B"; from 26 on there is no letter left and the result is
    // "".
    return interfaceNumber < 26 ? serial + static_cast<char>('A' + interfaceNumber) : std::string{};
}

std::vector<UsbSerialPort> scanFtdiPorts(const std::string &sysRoot) {
    // Each usb-serial port sits in its USB interface's folder, which sits in
    // the USB device's: .../1-2/1-2:1.0/ttyUSB0.
    const std::string devices = sysRoot + "/bus/usb-serial/devices";
    std::vector<UsbSerialPort> ports;
    for (const std::string &tty : entriesOf(devices)) {
        // The entry is a link, and it must be resolved before going up: the parents of the link
        // itself are bus folders, not the USB interface and device.
        const std::string port = realPath(devices + "/" + tty);
        // The driver link's target is named after the driver. A port with no driver bound resolves
        // to "" and is skipped as well.
        if (port.empty() || lastComponent(realPath(port + "/driver")) != "ftdi_sio")
            continue;
        const std::string usbInterface = parentOf(port);
        const std::string usbDevice = parentOf(usbInterface);
        UsbSerialPort found;
        found.tty = tty;
        // sysfs writes both IDs as hexadecimal without a prefix, hence base 16: "0403" becomes
        // 0x0403.
        found.vendorId = static_cast<uint16_t>(number(attribute(usbDevice + "/idVendor"), 16));
        found.productId = static_cast<uint16_t>(number(attribute(usbDevice + "/idProduct"), 16));
        found.interfaceNumber = number(attribute(usbInterface + "/bInterfaceNumber"), 16);
        const std::string serial = attribute(usbDevice + "/serial");
        if (serial.empty()) {
            trace("%s: FTDI adapter %04x:%04x has no serial number; name it in ZDS4_PORTS\n", tty.c_str(),
                  found.vendorId, found.productId);
            continue;
        }
        // Unlike the IDs this count is decimal. A single-interface adapter keeps its bare serial
        // number, while interface 1 of a two-port chip with serial "X7" becomes "X7B".
        const bool multiPort = number(attribute(usbDevice + "/bNumInterfaces"), 10) > 1;
        found.serialNumber = multiPort ? withInterfaceLetter(serial, found.interfaceNumber) : serial;
        ports.push_back(std::move(found));
    }
    std::sort(ports.begin(), ports.end(),
              [](const UsbSerialPort &a, const UsbSerialPort &b) { return ttyOrder(a.tty, b.tty); });
    return ports;
}

bool lowerLatencyTimer(const std::string &sysRoot, const std::string &tty) {
    // The name becomes one component of the path below, so a slash would lead to another folder.
    if (tty.empty() || tty.find('/') != std::string::npos)
        return false;
    const std::string path = sysRoot + "/bus/usb-serial/devices/" + tty + "/latency_timer";
    const std::string current = attribute(path);
    if (current.empty())
        return false;
    // Already at 1 ms: success without needing write permission.
    if (number(current, 10) == 1)
        return true;
    // O_TRUNC as a shell's "echo 1 >" does; sysfs takes the write as the whole value.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "1", 1) == 1;
    ::close(fd);
    // Success is judged by reading the value back, not by the write alone.
    return written && number(attribute(path), 10) == 1;
}

} // namespace zds4::driver

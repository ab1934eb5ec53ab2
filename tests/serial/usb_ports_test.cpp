// Finding FTDI adapters by their USB attributes in a fake sysfs tree, and
// lowering their latency timer there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/transport_serial.h"
#include "link/usb_ports.h"
#include "trace_capture.h"

namespace zds4 {
namespace {

namespace fs = std::filesystem;
using namespace driver;
using namespace std::string_literals;

// Creates the missing parent folders first, since an ofstream makes only the file. Existing
// content is replaced.
void writeFile(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const fs::path &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// sys/ and dev/ as the kernel and udev lay them out, in a folder of its own.
class FakeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char dir[] = "/tmp/zds4-sysfs-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
        sys = root / "sys";
        dev = root / "dev";
        // The folders for links are made up front because create_directory_symlink doesn't create
        // the parents of a link.
        fs::create_directories(sys / "bus/usb-serial/drivers/ftdi_sio");
        fs::create_directories(sys / "bus/usb-serial/drivers/pl2303");
        fs::create_directories(sys / "bus/usb-serial/devices");
        fs::create_directories(dev / "serial/by-id");
    }
    void TearDown() override {
        // The device tree is process-wide state, so it is reset before the folder it names is
        // removed.
        setDeviceTree({});
        unsetenv("ZDS4_PORTS");
        fs::remove_all(root);
    }

    // One USB device with a port per interface; "" leaves the serial number out.
    void adapter(const std::string &usbName, const std::string &vidPid, const std::string &serial,
                 const std::vector<std::string> &ttys, const std::string &driver = "ftdi_sio") {
        // Attributes sit on three levels: ids and serial number on the device, the interface
        // number one folder down, and the latency timer in the port's folder below that. For
        // device 1-2 the second port is "1-2/1-2:1.1/ttyUSB3".
        const fs::path device = sys / "devices/pci0000:00/usb1" / usbName;
        // Splits "0403:6001" at fixed positions into "0403" and "6001", so the vendor id has to be
        // four digits.
        writeFile(device / "idVendor", vidPid.substr(0, 4) + "\n");
        writeFile(device / "idProduct", vidPid.substr(5) + "\n");
        // The count is padded with a space, " 2" for two ports, so a reader has to accept leading
        // blanks.
        writeFile(device / "bNumInterfaces", " "s + std::to_string(ttys.size()) + "\n");
        if (!serial.empty())
            writeFile(device / "serial", serial + "\n");
        for (size_t i = 0; i < ttys.size(); ++i) {
            const fs::path port = device / (usbName + ":1." + std::to_string(i)) / ttys[i];
            // The fixed "0" in front gives two digits, such as "01", for up to ten ports.
            writeFile(port.parent_path() / "bInterfaceNumber", "0"s.append(std::to_string(i)).append("\n"));
            writeFile(port / "latency_timer", "16\n");
            // The two links are what ties a tty to its adapter: the entry under devices leads to
            // the port's folder, and the driver link there leads to the folder named after the
            // driver.
            fs::create_directory_symlink(sys / "bus/usb-serial/drivers" / driver, port / "driver");
            fs::create_directory_symlink(port, sys / "bus/usb-serial/devices" / ttys[i]);
            // A folder, not a tty: opening it fails and the trace names the path tried.
            fs::create_directories(dev / ttys[i]);
        }
    }
    void byId(const std::string &name, const std::string &tty) {
        // The target is relative to the link's own folder: from dev/serial/by-id, "../../ttyUSB1"
        // is dev/ttyUSB1.
        fs::create_directory_symlink("../../" + tty, dev / "serial/by-id" / name);
    }
    // Keeps the order of the listing, which the tests compare too.
    std::vector<std::string> listed() {
        std::vector<std::string> serials;
        for (const DeviceEntry &e : listSerialPorts())
            serials.push_back(e.serialNumber);
        return serials;
    }

    fs::path root, sys, dev;
};

TEST_F(FakeTree, FindsTheTtysOfTheFtdiDriverWithInterfaceLettersForMultiPortChips) {
    adapter("1-1", "0403:6001", "A1234567", {"ttyUSB10"});
    adapter("1-2", "0403:6010", "FT0ABCDE", {"ttyUSB2", "ttyUSB3"});
    adapter("1-3", "1d5f:0101", "KV000042", {"ttyUSB4"}); // the maker's own ids, still the FTDI driver
    adapter("1-4", "067b:2303", "PL000001", {"ttyUSB0"}, "pl2303");
    adapter("1-5", "0403:6001", "", {"ttyUSB1"});
    // The order is by tty number, neither the order of creation nor that of text, which would put
    // ttyUSB10 before ttyUSB2. The two-port chip gets A and B from interfaces 0 and 1, while
    // single ports keep their bare serial number. The pl2303 port and the adapter without a serial
    // number are missing.
    struct Expected {
        const char *tty, *serial;
        uint16_t vendor, product;
        unsigned interfaceNumber;
    } expected[] = {
        {"ttyUSB2", "FT0ABCDEA", 0x0403, 0x6010, 0},
        {"ttyUSB3", "FT0ABCDEB", 0x0403, 0x6010, 1},
        {"ttyUSB4", "KV000042", 0x1d5f, 0x0101, 0},
        {"ttyUSB10", "A1234567", 0x0403, 0x6001, 0},
    };
    const std::vector<UsbSerialPort> ports = scanFtdiPorts(sys.string());
    // Has to stop the test on a mismatch, because the loop indexes expected by the number of ports
    // found.
    ASSERT_EQ(ports.size(), std::size(expected));
    for (size_t i = 0; i < ports.size(); ++i) {
        SCOPED_TRACE(expected[i].tty);
        EXPECT_EQ(ports[i].tty, expected[i].tty);
        EXPECT_EQ(ports[i].serialNumber, expected[i].serial);
        EXPECT_EQ(ports[i].vendorId, expected[i].vendor);
        EXPECT_EQ(ports[i].productId, expected[i].product);
        EXPECT_EQ(ports[i].interfaceNumber, expected[i].interfaceNumber);
    }
    EXPECT_TRUE(scanFtdiPorts((root / "nothing").string()).empty());
}

TEST_F(FakeTree, ListsAdaptersOpensTheirByIdNameAndCountsOneFileOnce) {
    adapter("1-1", "0403:6001", "A1234567", {"ttyUSB0"});
    adapter("1-2", "1d5f:0101", "KV000042", {"ttyUSB1"});
    byId("usb-Korveth_ZDS4_KV000042-if00-port0", "ttyUSB1");
    setDeviceTree({sys.string(), dev.string()});
    const std::string ttyUSB1 = (dev / "ttyUSB1").string();
    // AGAIN and P2 spell the path of ttyUSB1 differently, and its adapter is listed already.
    // Comparing the path texts would miss P2, so the entries have to be matched by the file they
    // lead to.
    const std::string ports = "AGAIN=" + ttyUSB1 + ",P1=/dev/zds4-nodev,P2=" + (dev / "serial/by-id/../../ttyUSB1").string();
    setenv("ZDS4_PORTS", ports.c_str(), 1);
    test::TraceCapture trace;
    EXPECT_EQ(listed(), (std::vector<std::string>{"A1234567", "KV000042"})) << "P1 names no file";
    EXPECT_TRUE(trace.contains("ZDS4_PORTS: entry \"P1=/dev/zds4-nodev\" left out: No such file or directory\n"));

    std::vector<DeviceEntry> entries = listSerialPorts();
    std::unique_ptr<Device> device;
    // Entry 1 is KV000042 by the order checked above. Its tty is a folder, so the open fails, and
    // the trace shows that the by-id link was tried and not the tty's own path.
    EXPECT_NE(entries[1].open(device), FT_OK);
    const std::string byIdPath = (dev / "serial/by-id/usb-Korveth_ZDS4_KV000042-if00-port0").string();
    EXPECT_TRUE(trace.contains("serial port " + byIdPath + " not opened: Is a directory\n"));
    EXPECT_NE(entries[0].open(device), FT_OK);
    EXPECT_TRUE(trace.contains("serial port " + (dev / "ttyUSB0").string() + " not opened: Is a directory\n"))
        << "no by-id name: the tty itself";
    EXPECT_TRUE(trace.contains("AGAIN=" + ttyUSB1 + ": left out, the same port as KV000042=" + byIdPath + "\n"));
}

TEST_F(FakeTree, WithoutSysfsTakesByIdNamesAndLettersSharedSerialNumbers) {
    // The ttys have to exist for the by-id links to lead anywhere.
    fs::create_directories(dev / "ttyUSB0");
    fs::create_directories(dev / "ttyUSB1");
    fs::create_directories(dev / "ttyUSB2");
    byId("usb-FTDI_Dual_RS232-HS_FT0ABCDE-if00-port0", "ttyUSB0");
    byId("usb-FTDI_Dual_RS232-HS_FT0ABCDE-if01-port0", "ttyUSB1");
    byId("usb-FTDI_FT232R_USB_UART_A1234567-if00-port0", "ttyUSB2");
    byId("usb-Prolific_PL2303_123-if00-port0", "ttyUSB2");
    // With no sysfs folder to scan, the names under by-id are the only source. The two links that
    // share FT0ABCDE get letters, A for if00 and B for if01, the lone A1234567 gets none, and the
    // Prolific name yields no entry.
    setDeviceTree({(root / "no-sys").string(), dev.string()});
    EXPECT_EQ(listed(), (std::vector<std::string>{"FT0ABCDEA", "FT0ABCDEB", "A1234567"}));
}

TEST_F(FakeTree, LowersTheLatencyTimerWhereSysfsLetsIt) {
    adapter("1-1", "0403:6001", "A1234567", {"ttyUSB0", "ttyUSB1"});
    const fs::path timer = sys / "bus/usb-serial/devices/ttyUSB0/latency_timer";
    EXPECT_TRUE(lowerLatencyTimer(sys.string(), "ttyUSB0"));
    // The file held "16" and a line feed, so reading back exactly "1" shows that the old content
    // was replaced, not just its first character.
    EXPECT_EQ(readFile(timer), "1");
    EXPECT_TRUE(lowerLatencyTimer(sys.string(), "ttyUSB0")) << "already 1 ms";

    // A folder in place of the attribute makes the write fail even for root, whom permission bits
    // wouldn't stop.
    fs::remove(sys / "bus/usb-serial/devices/ttyUSB1/latency_timer");
    fs::create_directory(sys / "bus/usb-serial/devices/ttyUSB1/latency_timer");
    EXPECT_FALSE(lowerLatencyTimer(sys.string(), "ttyUSB1")) << "not a writable attribute";
    EXPECT_FALSE(lowerLatencyTimer(sys.string(), "ttyUSB7")) << "no such adapter";
    EXPECT_FALSE(lowerLatencyTimer(sys.string(), "../ttyUSB0")) << "a name, never a path";
}

} // namespace
} // namespace zds4

// Windows: the vendor's D2XX driver DLL, loaded at run time, serves the
// hardware ports. Nothing of it is needed to build or to run without it.
#include <windows.h>

#include <mutex>

#include "link/transport.h"

namespace zds4::driver {
namespace {

using VendorHandle = void *;

// The entry points, in the shapes the vendor's callers know.
struct VendorDriver {
    HMODULE module = nullptr;
    FT_STATUS(WINAPI *listDevices)(void *, void *, DWORD) = nullptr;
    FT_STATUS(WINAPI *openEx)(void *, DWORD, VendorHandle *) = nullptr;
    FT_STATUS(WINAPI *setTimeouts)(VendorHandle, ULONG, ULONG) = nullptr;
    FT_STATUS(WINAPI *setBaudRate)(VendorHandle, ULONG) = nullptr;
    FT_STATUS(WINAPI *setDataCharacteristics)(VendorHandle, UCHAR, UCHAR, UCHAR) = nullptr;
    FT_STATUS(WINAPI *purge)(VendorHandle, ULONG) = nullptr;
    FT_STATUS(WINAPI *write)(VendorHandle, void *, DWORD, DWORD *) = nullptr;
    FT_STATUS(WINAPI *read)(VendorHandle, void *, DWORD, DWORD *) = nullptr;
    FT_STATUS(WINAPI *getStatus)(VendorHandle, DWORD *, DWORD *, DWORD *) = nullptr;
    FT_STATUS(WINAPI *close)(VendorHandle) = nullptr;

    bool complete() const {
        return listDevices && openEx && setTimeouts && setBaudRate && setDataCharacteristics && purge && write &&
               read && getStatus && close;
    }
};

template <typename F> void bind(HMODULE module, F &slot, const char *name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

const VendorDriver *vendor() {
    static VendorDriver driver;
    static std::once_flag once;
    std::call_once(once, [] {
        // Only from the system directory, never from the current directory.
        HMODULE m = LoadLibraryExA("ftd2xx.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!m)
            return;
        driver.module = m;
        bind(m, driver.listDevices, "FT_ListDevices");
        bind(m, driver.openEx, "FT_OpenEx");
        bind(m, driver.setTimeouts, "FT_SetTimeouts");
        bind(m, driver.setBaudRate, "FT_SetBaudRate");
        bind(m, driver.setDataCharacteristics, "FT_SetDataCharacteristics");
        bind(m, driver.purge, "FT_Purge");
        bind(m, driver.write, "FT_Write");
        bind(m, driver.read, "FT_Read");
        bind(m, driver.getStatus, "FT_GetStatus");
        bind(m, driver.close, "FT_Close");
    });
    return driver.complete() ? &driver : nullptr;
}

class VendorDevice final : public Device {
public:
    VendorDevice(const VendorDriver &d, VendorHandle h) : d_(d), h_(h) {}
    FT_STATUS setTimeouts(uint32_t r, uint32_t w) override { return d_.setTimeouts(h_, r, w); }
    FT_STATUS setBaudRate(uint32_t baud) override { return d_.setBaudRate(h_, baud); }
    FT_STATUS setDataCharacteristics(uint8_t bits, uint8_t stop, uint8_t parity) override {
        return d_.setDataCharacteristics(h_, bits, stop, parity);
    }
    FT_STATUS purge(uint32_t mask) override { return d_.purge(h_, mask); }
    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        DWORD n = 0;
        const FT_STATUS s = d_.write(h_, const_cast<uint8_t *>(data), size, &n);
        *written = n;
        return s;
    }
    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        DWORD n = 0;
        const FT_STATUS s = d_.read(h_, data, size, &n);
        *got = n;
        return s;
    }
    FT_STATUS getStatus(uint32_t *rx, uint32_t *tx, uint32_t *events) override {
        DWORD a = 0, b = 0, c = 0;
        const FT_STATUS s = d_.getStatus(h_, &a, &b, &c);
        *rx = a;
        *tx = b;
        *events = c;
        return s;
    }
    FT_STATUS close() override { return d_.close(h_); }

private:
    const VendorDriver &d_;
    VendorHandle h_;
};

} // namespace

std::vector<DeviceEntry> listSerialPorts() {
    std::vector<DeviceEntry> list;
    const VendorDriver *d = vendor();
    if (!d)
        return list;
    DWORD count = 0;
    if (d->listDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK)
        return list;
    for (DWORD i = 0; i < count; ++i) {
        char serial[64] = {};
        if (d->listDevices(reinterpret_cast<void *>(static_cast<uintptr_t>(i)), serial,
                           FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) != FT_OK)
            continue;
        serial[sizeof serial - 1] = '\0';
        DeviceEntry entry;
        entry.serialNumber = serial;
        if (entry.serialNumber.size() > kMaxSerialLength)
            continue;
        entry.open = [d, name = entry.serialNumber](std::unique_ptr<Device> &out) -> FT_STATUS {
            VendorHandle h = nullptr;
            const FT_STATUS s = d->openEx(const_cast<char *>(name.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &h);
            if (s == FT_OK)
                out = std::make_unique<VendorDevice>(*d, h);
            return s;
        };
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace zds4::driver

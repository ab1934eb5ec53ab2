#pragma once
// A simulated controller whose buffer holds a known number of points, for
// the tests of the buffered-data listings; through the public header only.

#include "ZDS4_DLL.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>

namespace console_test {

// Opens simulated controller `serial`; null when it cannot be opened.
inline ZDS4_HANDLE OpenSimulated(const char* serial, int controllers = 2) {
    qputenv("ZDS4_SIMULATOR", QByteArray::number(controllers));
    qunsetenv("ZDS4_PORTS");
    ZDS4_HANDLE handle = nullptr;
    return ZDS4_Open(&handle, serial) == ZDS4_RESULT_OK ? handle : nullptr;
}

// Buffers `points` points on both outputs at the fastest sampling cycle and
// stops; true when the controller reported its buffer full in time.
inline bool BufferPoints(ZDS4_HANDLE handle, uint32_t points) {
    uint32_t fastest = 0, rate = 0, count = points, stop = 0, start = 1;
    if (ZDS4_CmnSamplingCycle(handle, ZDS4_WRITE, &fastest, false) != 0 ||
        ZDS4_BufferingRate(handle, ZDS4_WRITE, &rate, false) != 0 ||
        ZDS4_BufferStoreNum(handle, ZDS4_WRITE, &count, false) != 0 ||
        ZDS4_ExecBuffering(handle, ZDS4_WRITE, &start, false) != 0) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    uint32_t state = 0;
    while (ZDS4_GetBufferState(handle, 0, &state, false) == 0 && state != 3 && waited.elapsed() < 10000) {
        QTest::qWait(5);
    }
    return state == 3 && ZDS4_ExecBuffering(handle, ZDS4_WRITE, &stop, false) == 0;
}

}  // namespace console_test

/*
 * quickstart: list the controllers and open the first, read and write a few
 * settings, run one buffering cycle and print the buffered points.
 *
 * Try it without hardware on a simulated controller:
 *     ZDS4_SIMULATOR=1 ./quickstart
 */
#ifndef _WIN32
#define _POSIX_C_SOURCE 200809L /* nanosleep under -std=c11 */
#endif
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "ZDS4_DLL.h"

#ifdef _WIN32
#include <windows.h>
static void sleepMs(unsigned ms) { Sleep(ms); }
#else
#include <time.h>
static void sleepMs(unsigned ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}
#endif

#define POINTS 100u

/* Reports a failed call with the controller's error code, if it sent one. */
static bool ok(uint32_t result, const char *what) {
    if (result == ZDS4_RESULT_OK)
        return true;
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    fprintf(stderr, "%s failed: result %u, controller error %d\n", what, result, controllerError);
    return false;
}

/* The library's functions use its calling convention (stdcall on 32-bit
 * Windows): a pointer to one must say so, or the call breaks the stack. */
typedef uint32_t(ZDS4_CALL *WriteFunction)(ZDS4_HANDLE, uint32_t, uint32_t *, bool);

static bool writeValue(WriteFunction fn, ZDS4_HANDLE h, uint32_t value, const char *what) {
    return ok(fn(h, ZDS4_WRITE, &value, false), what);
}

static int run(ZDS4_HANDLE h) {
    /* Settings: a head setting, an output limit and the sampling cycle. */
    uint32_t mode = 1;
    if (!ok(ZDS4_HeadSetupMode(h, 0, ZDS4_WRITE, &mode, true), "write installation mode"))
        return 1;
    mode = 0;
    if (!ok(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), "read installation mode"))
        return 1;
    printf("head A installation mode: %u\n", mode);

    double upper = 5.5;
    if (!ok(ZDS4_OutDecisionMax(h, 0, ZDS4_WRITE, &upper, true), "write OUT1 upper limit"))
        return 1;
    double measured = 0;
    uint32_t high = 0;
    if (!ok(ZDS4_GetMeasureValue(h, 0, &measured, true), "read OUT1 measurement") ||
        !ok(ZDS4_GetHighState(h, 0, &high, true), "read OUT1 HI state"))
        return 1;
    printf("OUT1 measures %+.6f, HI %u (upper limit %+.6f)\n", measured, high, upper);

    /* One buffering cycle: the fastest sampling cycle, POINTS points. */
    if (!writeValue(ZDS4_CmnSamplingCycle, h, 0, "sampling cycle") ||
        !writeValue(ZDS4_BufferingRate, h, 0, "buffering rate") ||
        !writeValue(ZDS4_BufferStoreNum, h, POINTS, "points to store") ||
        !writeValue(ZDS4_ExecBuffering, h, 1, "start buffering"))
        return 1;
    uint32_t state = 0;
    for (int polls = 0; state != 3; ++polls) {
        if (polls == 100) {
            fprintf(stderr, "buffering did not finish\n");
            return 1;
        }
        sleepMs(10);
        if (!ok(ZDS4_GetBufferState(h, 0, &state, false), "read buffer state"))
            return 1;
    }
    uint32_t last = 0;
    if (!writeValue(ZDS4_ExecBuffering, h, 0, "stop buffering") ||
        !ok(ZDS4_GetBufferFinalDataPoint(h, 0, &last, false), "read final data point"))
        return 1;
    if (last == 0) {
        fprintf(stderr, "no points stored\n");
        return 1;
    }

    /* Upload in rapid form with absolute values: 12 characters per point. */
    char *texts = malloc(12u * last);
    if (!texts)
        return 1;
    BufferDataRequest request = {1, last, 0, texts};
    const int32_t absolute = 0;
    const bool uploaded = ok(ZDS4_GetBufferDataRapid(h, 0, &request, &absolute, false), "upload points");
    if (uploaded) {
        printf("%u points (%u characters on the wire):\n", last, request.DataSize);
        for (uint32_t i = 0; i < last; ++i)
            printf("%5u  %.12s\n", i + 1, texts + 12u * i);
    }
    free(texts);
    return uploaded ? 0 : 1;
}

int main(void) {
    uint32_t count = 0;
    if (!ok(ZDS4_GetCount(&count), "count controllers"))
        return 1;
    if (count == 0) {
        fprintf(stderr, "no controller found (set ZDS4_SIMULATOR=1 to try a simulated one)\n");
        return 1;
    }
    /* List them all, then open the first. */
    char serial[256], first[256] = "";
    printf("%u controller(s):\n", count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ok(ZDS4_GetSerialNumber(i, serial), "read serial number"))
            return 1;
        printf("  %u: %s\n", i, serial);
        if (i == 0)
            snprintf(first, sizeof first, "%s", serial);
    }
    ZDS4_HANDLE h = NULL;
    if (!ok(ZDS4_Open(&h, first), "open"))
        return 1;
    printf("opened %s\n", first);
    const int rc = run(h);
    ZDS4_Close(h);
    return rc;
}

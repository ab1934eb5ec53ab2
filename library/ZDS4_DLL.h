/**
 * @file ZDS4_DLL.h
 * @brief ZDS4_DLL: flat C interface of the laser measuring sensor controller library.
 *
 * Every function returns a result code (ZDS4_RESULT_*, or a driver status
 * passed through unchanged) and records it as the library's last error; see
 * @ref results for the codes, the last-error pair and threads.
 */
#ifndef ZDS4_DLL_H
#define ZDS4_DLL_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/**
 * @def ZDS4_CALL
 * Calling convention of every exported function: __stdcall on 32-bit Windows, the platform's default elsewhere.
 * @def ZDS4_API
 * Marks an exported function: exported while the library is built, imported (Windows) or plain otherwise.
 */
#if defined(_WIN32)
#  define ZDS4_CALL __stdcall /* ignored by 64-bit compilers, which have one convention */
#  if defined(ZDS4_DLL_BUILD)
#    define ZDS4_API __declspec(dllexport)
#  else
#    define ZDS4_API __declspec(dllimport)
#  endif
#else
#  define ZDS4_CALL
#  if defined(ZDS4_DLL_BUILD)
#    define ZDS4_API __attribute__((visibility("default")))
#  else
#    define ZDS4_API
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Handle of one open controller, from ZDS4_Open() or ZDS4_OpenByIndex() until ZDS4_Close(). */
typedef void *ZDS4_HANDLE;

/* Result codes of the library itself; any other non-zero value is a driver status (see @ref results). */
/** Success. */
#define ZDS4_RESULT_OK 0u
/** The controller sent an error reply; ZDS4_GetLastError() gives its code. */
#define ZDS4_RESULT_CONTROLLER_ERROR 4u /* the controller sent an error reply; see ZDS4_GetLastError */
/** Invalid parameter: an index or I/O selector above 1, a value or point range outside its limits,
 *  a direction the setting does not have, a wrong maintenance request. Nothing was sent. */
#define ZDS4_RESULT_INVALID_PARAMETER 5u
/** Invalid transfer or reply: short write, no byte within the time-out, a reply that is malformed,
 *  of the wrong length, with a BCC that does not match, or with a value outside the limits. */
#define ZDS4_RESULT_INVALID_TRANSFER 6u /* short write, time-out, malformed reply, BCC mismatch */
/** The reply buffer could not be obtained or enlarged. */
#define ZDS4_RESULT_NO_MEMORY 9u

/* I/O selector of the setting functions. */
/** I/O selector: read the setting into the caller's variable. */
#define ZDS4_READ 0u
/** I/O selector: send the caller's variable to the controller. */
#define ZDS4_WRITE 1u

#pragma pack(push, 4)
/** Range and destination of a buffered-data read (4-byte packing in 32- and 64-bit builds alike). */
typedef struct BufferDataRequest {
    uint32_t TopPoint; /**< First point, 1 and up. */
    uint32_t EndPoint; /**< Last point, at least TopPoint. */
    uint32_t DataSize; /**< Written by ZDS4_GetBufferDataRapid() only: characters of value data received. */
    char *Data;        /**< Caller's buffer: 11 (normal), 4 (binary) or 12 (rapid) bytes per point. */
} BufferDataRequest;
#pragma pack(pop)

/** Range and texts of a limit-data transfer: 11 characters per point. */
typedef struct LimitDataRequest {
    uint32_t TopPoint; /**< First point, 1 and up. */
    uint32_t EndPoint; /**< Last point, at least TopPoint. */
    char *Data;        /**< 11 characters per point: filled by a read, sent unchanged by a write. */
} LimitDataRequest;

/** Second argument of ZDS4_Maintenance(): the link below the command protocol. */
typedef struct ZDS4_MaintenanceLink {
    ZDS4_HANDLE Handle; /**< Open controller (not used by the version report). */
    void *Buffer;       /**< Bytes to write, or room for the bytes to read. */
} ZDS4_MaintenanceLink;

/** Fifth argument of ZDS4_Maintenance(): the operation and its two values. */
typedef struct ZDS4_MaintenanceRequest {
    uint32_t Operation; /**< Operation code, see ZDS4_Maintenance(). */
    uint32_t Value1;    /**< First value: input or output after the operation. */
    uint32_t Value2;    /**< Second value: input or output after the operation. */
} ZDS4_MaintenanceRequest;

/* ---- Connection ---- */
/**
 * @brief Number of controllers in the device list.
 *
 * Export ordinal 3. Device list order: FTDI adapters, then the ZDS4_PORTS entries, then the
 * simulated controllers (ZDS4_SIMULATOR).
 * @param[out] lpCount Receives the number; 0 when the list cannot be read.
 * @return 0, or the driver status of the failed listing.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetCount(uint32_t *lpCount);
/**
 * @brief Serial number of the controller at a position of the device list.
 *
 * Export ordinal 6.
 * @param dwIndex Position in the device list, 0 first.
 * @param[out] szSerialNumberBuffer Receives the NUL-terminated serial number (at most 15 characters;
 *             pass 16 or more). Untouched on failure.
 * @return 0, or the driver status (2: no device at that position).
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetSerialNumber(uint32_t dwIndex, char *szSerialNumberBuffer);
/**
 * @brief Opens the controller with a serial number and sets its port up.
 *
 * Export ordinal 1. Port set-up: time-outs 10000 ms for reads and writes, 921600 baud, 8 data bits,
 * no parity, 1 stop bit, both queues purged. Note the argument order, unlike ZDS4_OpenByIndex().
 * @param[out] phHandle Receives the handle. When the open succeeded but the set-up failed the device
 *             stays open with its handle here; close it.
 * @param szSerialNumber NUL-terminated serial number, as ZDS4_GetSerialNumber() gives it.
 * @return 0, or the driver status of the failed open (2: no such device, 3: not opened, e.g. open
 *         already) or of the failed set-up step.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Open(ZDS4_HANDLE *phHandle, const char *szSerialNumber);
/**
 * @brief Opens the controller at a position of the device list and sets its port up.
 *
 * Export ordinal 2. The port set-up is that of ZDS4_Open().
 * @param dwIndex Position in the device list, 0 first.
 * @param[out] phHandle Receives the handle; as with ZDS4_Open(), a failed set-up leaves it open.
 * @return 0, or the driver status of the failed open or set-up step.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OpenByIndex(uint32_t dwIndex, ZDS4_HANDLE *phHandle);
/**
 * @brief Discards the bytes waiting in both driver queues.
 *
 * Export ordinal 4.
 * @param hHandle \handle
 * @return 0 in every case; a failing purge is not reported.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Init(ZDS4_HANDLE hHandle);
/**
 * @brief Purges both queues and closes the controller; the handle is invalid afterwards.
 *
 * Export ordinal 5.
 * @param hHandle \handle
 * @return 0, or the driver status of the close (1: the handle was not open).
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Close(ZDS4_HANDLE hHandle);
/**
 * @brief The driver's event status of the device (not the number of bytes waiting).
 *
 * Export ordinal 7.
 * @param hHandle \handle
 * @param[out] pdwStatus Receives the event status; untouched on failure.
 * @return 0, or the driver status.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetStatus(ZDS4_HANDLE hHandle, uint32_t *pdwStatus);

/* ---- Last error ---- */
/**
 * @brief The last-error pair: the result code of the last call that finished, and the controller
 *        error code of the last error reply.
 *
 * Export ordinal 126. It changes neither value. See @ref results.
 * @param[out] plControllerError Receives the controller error code (0 to 255; -1 when the reply's two
 *             code characters were not hexadecimal; 0 when the call got no error reply). May be null.
 * @return The last result code.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLastError(int32_t *plControllerError);

/* ---- Maintenance ---- */
/**
 * @brief Raw access to an open link, below the command protocol, guarded by an access code.
 *
 * Export ordinal 120. Operations (the request's Operation):
 * - 0x50020304 purge: FT_Purge with the mask in Value1 (3: both queues).
 * - 0x52030405 read: Value1 bytes into pLink->Buffer; Value2 receives the number read.
 * - 0x54050607 time-outs: read time-out Value1 ms, write time-out Value2 ms.
 * - 0x56010203 version: Value1 and Value2 receive the library file version's high and low halves
 *   (major x 65536 + minor, build x 65536 + revision); 0 and 0 when it cannot be read.
 * - 0x57040506 write: Value1 bytes from pLink->Buffer; Value2 receives the number written.
 *
 * No frame is composed, no reply checked, no trace written.
 * @param dwAccessCode The library's access code: four ASCII letters, the first in the most
 *        significant byte ("MAIN" by default, ZDS4_MAINTENANCE_CODE overrides it).
 * @param pLink Handle and buffer; used by purge, read, time-outs and write.
 * @param pReserved1 Ignored.
 * @param pReserved2 Ignored.
 * @param[in,out] pRequest The operation and its values.
 * @return 0 or the driver status of the operation; ::ZDS4_RESULT_INVALID_PARAMETER for a wrong access
 *         code, a null request or link, or an unknown operation (the request is then untouched).
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Maintenance(uint32_t dwAccessCode, ZDS4_MaintenanceLink *pLink,
                                             void *pReserved1, void *pReserved2,
                                             ZDS4_MaintenanceRequest *pRequest);

/* ---- Head settings ---- */
/* dwHead: 0 head A, 1 head B. dwIO: ZDS4_READ stores into *pValue, ZDS4_WRITE sends it.
 * bBCC: true, the request carries a BCC and the reply's is verified; false, both carry "**". */
/**
 * @brief Installation mode: read or write.
 *
 * Export ordinal 8. Addresses head A or B (target "1" or "2"); the controller command "RMM" reads and "WMM" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadSetupMode(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                               uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Emission adjustment: read or write.
 *
 * Export ordinal 9. Addresses head A or B (target "1" or "2"); the controller command "RFB" reads and "WFB" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,31}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadFloodLightAjust(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Emitted light intensity search: a write starts it with the given command, a read loads its status.
 *
 * Export ordinal 10. Addresses head A or B (target "1" or "2"); the controller command "RFC" reads and "WFC" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecFloodLight(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Alarm delay times: read or write.
 *
 * Export ordinal 11. Addresses head A or B (target "1" or "2"); the controller command "RHC" reads and "WHC" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,65535}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadAlarmDelayTimes(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Optical filter: read or write.
 *
 * Export ordinal 12. Addresses head A or B (target "1" or "2"); the controller command "RCM" reads and "WCM" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadOpticalFilter(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                   uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measurement surface reference: read or write.
 *
 * Export ordinal 13. Addresses head A or B (target "1" or "2"); the controller command "RBF" reads and "WBF" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasureWorkBasis(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Detection level: read or write.
 *
 * Export ordinal 14. Addresses head A or B (target "1" or "2"); the controller command "RKL" reads and "WKL" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadDetectLevel(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Calibration measurement value A: read or write.
 *
 * Export ordinal 15. Addresses head A or B (target "1" or "2"); the controller command "RCA" reads and "WCA" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibMeasureValueA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Calibration correction value a: read or write.
 *
 * Export ordinal 16. Addresses head A or B (target "1" or "2"); the controller command "RHA" reads and "WHA" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibCorrectValueA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Calibration measurement value B: read or write.
 *
 * Export ordinal 17. Addresses head A or B (target "1" or "2"); the controller command "RCB" reads and "WCB" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibMeasureValueB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Calibration correction value b: read or write.
 *
 * Export ordinal 18. Addresses head A or B (target "1" or "2"); the controller command "RHB" reads and "WHB" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibCorrectValueB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Executes the calibration with the given command (write only).
 *
 * Export ordinal 19. Addresses head A or B (target "1" or "2"); the controller command "WCE" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \iowriteonly
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \writeonlyresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecCaliburation(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Laser control: read or write.
 *
 * Export ordinal 20. Addresses head A or B (target "1" or "2"); the controller command "RLR" reads and "WLR" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadLaserOff(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                              uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Received light intensity data.
 *
 * Export ordinal 21. Addresses head A or B (target "1" or "2"); the controller command "RID" reads.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1023}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLightWaveData(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measurement mode of the head: read or write.
 *
 * Export ordinal 111. Addresses head A or B (target "1" or "2"); the controller command "RSM" reads and "WSM" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,6}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadHMeasureMode(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Peak recognition sensitivity: read or write.
 *
 * Export ordinal 113. Addresses head A or B (target "1" or "2"); the controller command "RTH" reads and "WTH" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{100,400}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadPeakSearchMinLevel(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Emission adjustment area a: read or write.
 *
 * Export ordinal 121. Addresses head A or B (target "1" or "2"); the controller command "REA" reads and "WEA" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{1,512}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadEmissionAdjustmentAreaA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                             uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Emission adjustment area b: read or write.
 *
 * Export ordinal 122. Addresses head A or B (target "1" or "2"); the controller command "REB" reads and "WEB" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{1,512}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadEmissionAdjustmentAreaB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                             uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Median filter: read or write.
 *
 * Export ordinal 123. Addresses head A or B (target "1" or "2"); the controller command "RMF" reads and "WMF" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMedianFilter(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measuring range point a: read or write.
 *
 * Export ordinal 124. Addresses head A or B (target "1" or "2"); the controller command "RPA" reads and "WPA" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{3,510}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasuringRangePointA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measuring range point b: read or write.
 *
 * Export ordinal 125. Addresses head A or B (target "1" or "2"); the controller command "RPB" reads and "WPB" writes.
 *
 * @param hHandle \handle
 * @param dwHead \headindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{3,510}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasuringRangePointB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);

/* ---- Output settings ---- */
/* dwOut: 0 OUT1, 1 OUT2. ZDS4_ExecAnalogScaling takes its command by value. */
/**
 * @brief Output selection: read or write.
 *
 * Export ordinal 22. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "ROS" reads and "WOS" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,15}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutPattern(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Output selection: transparent object: read or write.
 *
 * Export ordinal 23. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RMN" reads and "WMN" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,14}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutMeasureWork(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Transparent object refractive index calculation: read or write.
 *
 * Export ordinal 24. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RGK" reads and "WGK" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReflectionCalc(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Transparent object refractive index: read or write.
 *
 * Export ordinal 25. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RGR" reads and "WGR" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{0.5,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReflectionRate(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Zero set: read or write.
 *
 * Export ordinal 26. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RZS" reads and "WZS" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutZeroSet(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Timing: read or write.
 *
 * Export ordinal 27. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RTI" reads and "WTI" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTiming(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                           uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Reset: read or write.
 *
 * Export ordinal 28. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RRS" reads and "WRS" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReset(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Hold: read or write.
 *
 * Export ordinal 29. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RHD" reads and "WHD" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutHold(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                         uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measurement mode: read or write.
 *
 * Export ordinal 30. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RHM" reads and "WHM" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,8}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutMeasureMode(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Trigger selection: read or write.
 *
 * Export ordinal 31. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RTG" reads and "WTG" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Outer trigger selection: read or write.
 *
 * Export ordinal 32. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "ROT" reads and "WOT" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutOuterTriggerSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Inner trigger edge: read or write.
 *
 * Export ordinal 33. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RIT" reads and "WIT" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerEdge(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Inner trigger level: read or write.
 *
 * Export ordinal 34. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RIL" reads and "WIL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerLevel(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Inner trigger hysteresis: read or write.
 *
 * Export ordinal 35. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RIH" reads and "WIH" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{0,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerHis(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Trigger delay: read or write.
 *
 * Export ordinal 36. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RDL" reads and "WDL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] plValue The value: a read stores the value read here, a write sends it. A signed whole number, sent as a sign and ten digits; negative values are outside the limits. \limits{0,10000000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerDelay(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, int32_t *plValue, bool bBCC);
/**
 * @brief Trigger sampling term: read or write.
 *
 * Export ordinal 37. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RST" reads and "WST" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] plValue The value: a read stores the value read here, a write sends it. A signed whole number, sent as a sign and ten digits; negative values are outside the limits. \limits{0,10000000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerSampleTerm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, int32_t *plValue, bool bBCC);
/**
 * @brief Cycle trigger term: read or write.
 *
 * Export ordinal 38. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RCT" reads and "WCT" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] plValue The value: a read stores the value read here, a write sends it. A signed whole number, sent as a sign and ten digits; negative values are outside the limits. \limits{0,10000000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutCycleTriggerTerm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, int32_t *plValue, bool bBCC);
/**
 * @brief Filter operation: read or write.
 *
 * Export ordinal 39. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RFL" reads and "WFL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutFilterSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Average times: read or write.
 *
 * Export ordinal 40. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAV" reads and "WAV" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,16}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAverageTimes(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Cutoff frequency: read or write.
 *
 * Export ordinal 41. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RCO" reads and "WCO" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,10}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutCutOffCycle(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Offset: read or write.
 *
 * Export ordinal 42. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RML" reads and "WML" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutOffsetInput(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Judgment output: upper limit value: read or write.
 *
 * Export ordinal 43. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RHL" reads and "WHL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionMax(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Judgment output: lower limit value: read or write.
 *
 * Export ordinal 44. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RLL" reads and "WLL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionMin(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Judgment output: upper limit hysteresis: read or write.
 *
 * Export ordinal 45. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "REH" reads and "WEH" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{0,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionHisMax(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Judgment output: lower limit hysteresis: read or write.
 *
 * Export ordinal 46. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "REL" reads and "WEL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{0,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionHisMin(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Analogue scaling: measurement value A: read or write.
 *
 * Export ordinal 47. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAH" reads and "WAH" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingMeasureValueA(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Analogue scaling: voltage a: read or write.
 *
 * Export ordinal 48. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RVH" reads and "WVH" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A voltage in volts, three decimals sent. \limits{-10,10}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingVoltageValueA(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Analogue scaling: measurement value B: read or write.
 *
 * Export ordinal 49. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAL" reads and "WAL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{-950,950}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingMeasureValueB(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Analogue scaling: voltage b: read or write.
 *
 * Export ordinal 50. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RVL" reads and "WVL" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A voltage in volts, three decimals sent. \limits{-10,10}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingVoltageValueB(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Executes the analogue scaling with the given command.
 *
 * The command is passed by value; the call always writes.
 * Export ordinal 51. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "WAS" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \iowriteonly
 * @param dwCommand The command, by value. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \writeresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecAnalogScaling(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, uint32_t dwCommand, bool bBCC);
/**
 * @brief Analogue output selection at alarm: read or write.
 *
 * Export ordinal 52. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAA" reads and "WAA" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAnalogOutOnAlarm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Fixed value (analogue output): read or write.
 *
 * Export ordinal 53. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RFM" reads and "WFM" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. An analogue output value in volts, three decimals sent. \limits{-10.8,10.8}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutFixedValueInput(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Analogue output while the data is not fixed: read or write.
 *
 * Export ordinal 54. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RDA" reads and "WDA" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. An analogue output value in volts, three decimals sent. \limits{-10.8,10.8}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAnalogOutOnUnfixed(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t dwIO, double *pdValue, bool bBCC);
/**
 * @brief Digital output at alarm: read or write.
 *
 * Export ordinal 55. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAD" reads and "WAD" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDegitalOutOnAlarm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Alarm output delay change: read or write.
 *
 * Export ordinal 56. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RAC" reads and "WAC" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAlarmDelayChange(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Number of digits of the measurement value: read or write.
 *
 * Export ordinal 57. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RKT" reads and "WKT" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,5}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDispDigit(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                              uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Operation coefficient: read or write.
 *
 * Export ordinal 114. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RMK" reads and "WMK" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdValue The value: a read stores the value read here, a write sends it. A real value in the controller's unit of measurement, with six decimals. \limits{0.1,9.999999}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutSpan(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                         uint32_t dwIO, double *pdValue, bool bBCC);

/* ---- Output state and measurement ---- */
/* Reads only. The dual-output records are 22 (ZDS4_Get2OutMeasureValue) and
 * 34 (ZDS4_GetOutAll) characters, copied as received and not NUL-terminated. */
/**
 * @brief Measurement value of the output.
 *
 * Export ordinal 58. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RMD" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdValue Receives the value read. A real value in the controller's unit of measurement, with six decimals. \limits{-999.999999,999.999999}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetMeasureValue(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 double *pdValue, bool bBCC);
/**
 * @brief Alarm output state.
 *
 * Export ordinal 59. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "ROA" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,7}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetAlarmState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Strobe state.
 *
 * Export ordinal 60. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "ROB" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetStrobeState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judgment output HI state.
 *
 * Export ordinal 61. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RHI" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetHighState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                              uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judgment output GO state.
 *
 * Export ordinal 62. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RGO" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetGoState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judgment output LO state.
 *
 * Export ordinal 63. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RLO" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief ExtOut1 state.
 *
 * Export ordinal 64. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "REX" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetExtOut1State(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t *pdwValue, bool bBCC);
/**
 * @brief ExtOut2 state.
 *
 * Export ordinal 65. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RFX" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetExtOut2State(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t *pdwValue, bool bBCC);
/**
 * @brief Measurement values of OUT1 and OUT2.
 *
 * Export ordinal 71. Addresses both outputs (target "5"); the controller command "RMA" reads.
 *
 * @param hHandle \handle
 * @param[out] pRecord \dualrecord22
 * @param bBCC \bcc
 * \dualresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Get2OutMeasureValue(ZDS4_HANDLE hHandle, char *pRecord, bool bBCC);
/**
 * @brief Measurement value and six output states of OUT1 and of OUT2.
 *
 * Export ordinal 72. Addresses both outputs (target "5"); the controller command "RMB" reads.
 *
 * @param hHandle \handle
 * @param[out] pRecord \dualrecord34
 * @param bBCC \bcc
 * \dualresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetOutAll(ZDS4_HANDLE hHandle, char *pRecord, bool bBCC);

/* ---- Common, system and memory ---- */
/* pRequest of ZDS4_ExecMemCopy: source memory (0-15), destination memory (0-15), copy command (0-2). */
/**
 * @brief Sampling cycle: read or write.
 *
 * Export ordinal 66. Addresses the common settings (target "5"); the controller command "RSP" reads and "WSP" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,9}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnSamplingCycle(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
/**
 * @brief Interference prevention: read or write.
 *
 * Export ordinal 67. Addresses the common settings (target "5"); the controller command "RXT" reads and "WXT" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnPreventInterference(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                        uint32_t *pdwValue, bool bBCC);
/**
 * @brief Terminal input control: read or write.
 *
 * Export ordinal 68. Addresses the common settings (target "5"); the controller command "RIM" reads and "WIM" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnTerminalInputCtrl(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                      uint32_t *pdwValue, bool bBCC);
/**
 * @brief Chattering prevention of the terminal input: read or write.
 *
 * Export ordinal 69. Addresses the common settings (target "5"); the controller command "RIC" reads and "WIC" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnTerminalInputChattering(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                            uint32_t *pdwValue, bool bBCC);
/**
 * @brief Alarm output change: read or write.
 *
 * Export ordinal 70. Addresses the common settings (target "5"); the controller command "RAO" reads and "WAO" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnAlarmOutChange(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judgment output off delay: read or write.
 *
 * Export ordinal 112. Addresses the common settings (target "5"); the controller command "ROF" reads and "WOF" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnOffDaley(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Copies the settings between OUT1 and OUT2 with the given command.
 *
 * Export ordinal 73. Addresses the system (target "0"); the controller command "WOC" writes.
 *
 * @param hHandle \handle
 * @param[in] pdwCommand The command to send; only read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \writeresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecOutConfigCopy(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
/**
 * @brief Memory change priority: read or write.
 *
 * Export ordinal 74. Addresses the system (target "0"); the controller command "RYU" reads and "WYU" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysMemChangePriority(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                      uint32_t *pdwValue, bool bBCC);
/**
 * @brief Memory change: a write changes to the given memory number, a read loads its status.
 *
 * Export ordinal 75. Addresses the system (target "0"); the controller command "RMC" reads and "WMC" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,15}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemChange(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Memory copy: copies a source memory to a destination memory with the given copy command.
 *
 * Three writes, in this order and each with its own limits: source ("WSF"), destination ("WDF"), copy
 * command ("WCF"). The first that fails ends the copy with its result; the writes before it stay done.
 * Export ordinal 76. Addresses the system (target "0"); the controller command "WSF", "WDF" and "WCF" write.
 *
 * @param hHandle \handle
 * @param[in] pRequest Three bytes, only read: source memory \limits{0,15}, destination memory \limits{0,15}, copy command \limits{0,2}
 * @param bBCC \bcc
 * \memcopyresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemCopy(ZDS4_HANDLE hHandle, const uint8_t *pRequest, bool bBCC);
/**
 * @brief Initialises memory with the given command.
 *
 * Export ordinal 77. Addresses the system (target "0"); the controller command "WIN" writes.
 *
 * @param hHandle \handle
 * @param[in] pdwCommand The command to send; only read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,4}
 * @param bBCC \bcc
 * \writeresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemInitialize(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
/**
 * @brief Saves all memory with the given command.
 *
 * Export ordinal 78. Addresses the system (target "0"); the controller command "WWR" writes.
 *
 * @param hHandle \handle
 * @param[in] pdwCommand The command to send; only read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \writeresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemSave(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
/**
 * @brief RS-232C baud rate: read or write.
 *
 * Export ordinal 79. Addresses the system (target "0"); the controller command "RSA" reads and "WSA" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cBaudrate(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
/**
 * @brief RS-232C data length: read or write.
 *
 * Export ordinal 80. Addresses the system (target "0"); the controller command "RSB" reads and "WSB" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cDataLen(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
/**
 * @brief RS-232C parity check: read or write.
 *
 * Export ordinal 81. Addresses the system (target "0"); the controller command "RSC" reads and "WSC" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cParity(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                 uint32_t *pdwValue, bool bBCC);
/**
 * @brief Display update cycle of the measurement value: read or write.
 *
 * Export ordinal 82. Addresses the system (target "0"); the controller command "RKS" reads and "WKS" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysMeasureUpdateCycle(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       uint32_t *pdwValue, bool bBCC);
/**
 * @brief Console start-up screen: read or write.
 *
 * Export ordinal 83. Addresses the system (target "0"); the controller command "RKG" reads and "WKG" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,15}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsoleStartNo(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
/**
 * @brief Console panel lock: read or write.
 *
 * Export ordinal 84. Addresses the system (target "0"); the controller command "RPL" reads and "WPL" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsolePanelLock(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                     uint32_t *pdwValue, bool bBCC);
/**
 * @brief Console language: read or write.
 *
 * Export ordinal 85. Addresses the system (target "0"); the controller command "RHG" reads and "WHG" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsoleLanguage(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    uint32_t *pdwValue, bool bBCC);
/**
 * @brief RS-232C output mode: read or write.
 *
 * Export ordinal 115. Addresses the system (target "0"); the controller command "RSD" reads and "WSD" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cOutMode(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
/**
 * @brief RS-232C output type: read or write.
 *
 * Export ordinal 116. Addresses the system (target "0"); the controller command "RSE" reads and "WSE" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cOutType(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);

/* ---- Buffering settings and control ---- */
/* The judge-count getters (ZDS4_Get*Limit*JudgeCount) send any dwOut; the
 * target character is then the controller's to judge. */
/**
 * @brief Buffering mode: read or write.
 *
 * Export ordinal 86. Addresses the common settings (target "5"); the controller command "RBD" reads and "WBD" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,5}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingMode(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Buffering type: read or write.
 *
 * Export ordinal 87. Addresses the common settings (target "5"); the controller command "RTT" reads and "WTT" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,2}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingType(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Buffering rate: read or write.
 *
 * Export ordinal 88. Addresses the common settings (target "5"); the controller command "RBR" reads and "WBR" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,15}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingRate(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Number of points to store (accumulated amount): read or write.
 *
 * Export ordinal 89. Addresses the common settings (target "5"); the controller command "RBC" reads and "WBC" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{1,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferStoreNum(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                uint32_t *pdwValue, bool bBCC);
/**
 * @brief Sampling trigger accumulation amount: read or write.
 *
 * Export ordinal 90. Addresses the common settings (target "5"); the controller command "RSR" reads and "WSR" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{1,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferSampleTriggerStoreNum(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Trigger point: read or write.
 *
 * Export ordinal 91. Addresses the common settings (target "5"); the controller command "RTP" reads and "WTP" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{1,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferTriggerPoint(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    uint32_t *pdwValue, bool bBCC);
/**
 * @brief Trigger delay: read or write.
 *
 * Export ordinal 117. Addresses the common settings (target "5"); the controller command "RTL" reads and "WTL" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] plValue The value: a read stores the value read here, a write sends it. A signed whole number, sent as a sign and ten digits; negative values are outside the limits. \limits{0,100000000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferTriggerDelay(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    int32_t *plValue, bool bBCC);
/**
 * @brief Self stop: read or write.
 *
 * Export ordinal 118. Addresses the system (target "0"); the controller command "RSS" reads and "WSS" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferSelfStop(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                uint32_t *pdwValue, bool bBCC);
/**
 * @brief Trigger condition of the output: read or write.
 *
 * Export ordinal 92. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RTR" reads and "WTR" writes.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,8}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferEventCondition(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count setting of upper limit 1: read or write.
 *
 * Export ordinal 97. Addresses the system (target "0"); the controller command "RNA" reads and "WNA" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count setting of upper limit 2: read or write.
 *
 * Export ordinal 98. Addresses the system (target "0"); the controller command "RNB" reads and "WNB" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count setting of lower limit 1: read or write.
 *
 * Export ordinal 99. Addresses the system (target "0"); the controller command "RNZ" reads and "WNZ" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count setting of lower limit 2: read or write.
 *
 * Export ordinal 100. Addresses the system (target "0"); the controller command "RNY" reads and "WNY" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
/**
 * @brief Buffering operation: a write starts (1) or stops (0) it, a read loads it.
 *
 * Stopping keeps the stored points readable. Trace messages of this call carry the name
 * "ZDS4_ExecBufferStoreStop".
 * Export ordinal 101. Addresses the system (target "0"); the controller command "RBS" reads and "WBS" writes.
 *
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pdwValue The value: a read stores the value read here, a write sends it. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,1}
 * @param bBCC \bcc
 * \rwresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecBuffering(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
/**
 * @brief Buffering state of the output.
 *
 * 0 not buffering, 1 started and no point stored yet, 2 storing, 3 the number of points asked
 * (ZDS4_BufferStoreNum) stored.
 * Export ordinal 102. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RTS" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,3}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t *pdwValue, bool bBCC);
/**
 * @brief Final data point of the output's buffering.
 *
 * The number of the last point stored; the buffered-data reads take points 1 to it.
 * Export ordinal 103. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RLD" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferFinalDataPoint(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t *pdwValue, bool bBCC);
/**
 * @brief Trigger count of the output.
 *
 * Export ordinal 119. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RLE" reads.
 *
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferTriggerCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count of upper limit 1 for the output.
 *
 * Export ordinal 107. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RRA" reads.
 *
 * @param hHandle \handle
 * @param dwOut \uncheckedout
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetUpperLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count of upper limit 2 for the output.
 *
 * Export ordinal 108. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RRB" reads.
 *
 * @param hHandle \handle
 * @param dwOut \uncheckedout
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetUpperLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count of lower limit 1 for the output.
 *
 * Export ordinal 109. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RRZ" reads.
 *
 * @param hHandle \handle
 * @param dwOut \uncheckedout
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowerLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
/**
 * @brief Judge count of lower limit 2 for the output.
 *
 * Export ordinal 110. Addresses OUT1 or OUT2 (target "3" or "4"); the controller command "RRY" reads.
 *
 * @param hHandle \handle
 * @param dwOut \uncheckedout
 * @param[out] pdwValue Receives the value read. A whole number, a code or a count; the library gives it no meaning beyond its limits. \limits{0,96000}
 * @param bBCC \bcc
 * \readresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowerLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);

/* ---- Buffered data and limit data ---- */
/* Limit data: dwIO 0 reads 11 x n characters into pRequest->Data, 1 writes them
 * from there; points 1 to 96000, n = EndPoint - TopPoint + 1. */
/**
 * @brief Reads or writes a range of the upper limit 1 limit data, one 11-character text per point.
 *
 * Export ordinal 93. The whole range moves in one exchange, addressed to the system (target "0"); the
 * controller command "RHZ" reads, "WHZ" writes.
 * \points{1,96000}
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pRequest Range and texts: a read fills Data with 11 x n characters, a write sends
 *                them unchanged (the library does not check them).
 * @param bBCC \bcc
 * \limitresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
/**
 * @brief Reads or writes a range of the upper limit 2 limit data, one 11-character text per point.
 *
 * Export ordinal 94. The whole range moves in one exchange, addressed to the system (target "0"); the
 * controller command "RHY" reads, "WHY" writes.
 * \points{1,96000}
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pRequest Range and texts: a read fills Data with 11 x n characters, a write sends
 *                them unchanged (the library does not check them).
 * @param bBCC \bcc
 * \limitresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
/**
 * @brief Reads or writes a range of the lower limit 1 limit data, one 11-character text per point.
 *
 * Export ordinal 95. The whole range moves in one exchange, addressed to the system (target "0"); the
 * controller command "RLZ" reads, "WLZ" writes.
 * \points{1,96000}
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pRequest Range and texts: a read fills Data with 11 x n characters, a write sends
 *                them unchanged (the library does not check them).
 * @param bBCC \bcc
 * \limitresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
/**
 * @brief Reads or writes a range of the lower limit 2 limit data, one 11-character text per point.
 *
 * Export ordinal 96. The whole range moves in one exchange, addressed to the system (target "0"); the
 * controller command "RLY" reads, "WLY" writes.
 * \points{1,96000}
 * @param hHandle \handle
 * @param dwIO \io
 * @param[in,out] pRequest Range and texts: a read fills Data with 11 x n characters, a write sends
 *                them unchanged (the library does not check them).
 * @param bBCC \bcc
 * \limitresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);

/* Buffered points 1 to 99999 of OUT1 (dwOut 0) or OUT2 (1). The caller's buffer
 * is written only on success: 11 characters per point (normal), 4 bytes per
 * point, most significant first (binary), 12 characters per point (rapid).
 * The rapid read also sets DataSize; *pDiffSel 0 gives absolute values, any
 * other value the differences as received. */
/**
 * @brief Uploads buffered points of an output as 11-character measurement texts (+012.345678).
 *
 * Export ordinal 104. Addresses the output (target "3" or "4"); the controller command "RLA" reads.
 * The texts are checked and copied unchanged, point TopPoint first, with no
 * separator or terminator. \points{1,99999}
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[in,out] pRequest Range and buffer (11 x n bytes); DataSize is neither read nor written.
 * @param bBCC \bcc
 * \bufferresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataNormal(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     BufferDataRequest *pRequest, bool bBCC);
/**
 * @brief Uploads buffered points of an output in the compressed difference form, as 12-character texts
 *        (+0012.345678).
 *
 * Export ordinal 105. Addresses the output (target "3" or "4"); the controller command "RLB" reads.
 * The controller sends the first value in full and every later one as its change in
 * millionths; the library splits them into texts and, unless asked for the differences, adds them up.
 * Absolute values of 10000 or more keep only their four lowest integer digits. \points{1,99999}
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[in,out] pRequest Range and buffer (12 x n bytes); DataSize receives the number of value
 *                characters received (reply length - 10), on success only.
 * @param[in] pDiffSel 0: absolute values; any other value: texts 2 to n hold the differences as received.
 * @param bBCC \bcc
 * \bufferresults After a malformed reply or a BCC mismatch the buffer holds partial texts: do not use it.
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataRapid(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    BufferDataRequest *pRequest, const int32_t *pDiffSel,
                                                    bool bBCC);
/**
 * @brief Uploads buffered points of an output as 4-byte binary values.
 *
 * Export ordinal 106. Addresses the output (target "3" or "4"); the controller command "RLC" reads.
 * Each value is a signed 32-bit count of millionths of the measurement unit, most
 * significant byte first (0x000BC614 is 0.771604), copied unchanged. \points{1,99999}
 * @param hHandle \handle
 * @param dwOut \outindex
 * @param[in,out] pRequest Range and buffer (4 x n bytes); DataSize is neither read nor written.
 * @param bBCC \bcc
 * \bufferresults
 */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferBinaryData(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     BufferDataRequest *pRequest, bool bBCC);

#ifdef __cplusplus
}
#endif

#endif /* ZDS4_DLL_H */

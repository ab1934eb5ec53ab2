/*
 * ZDS4_DLL: flat C interface of the laser measuring sensor controller library.
 *
 * Every function returns a result code (ZDS4_RESULT_*, or a driver status
 * passed through unchanged) and records it as the library's last error.
 */
#ifndef ZDS4_DLL_H
#define ZDS4_DLL_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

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

/* Handle of one open controller, from ZDS4_Open or ZDS4_OpenByIndex until ZDS4_Close. */
typedef void *ZDS4_HANDLE;

/* Result codes of the library itself; any other non-zero value is a driver status. */
#define ZDS4_RESULT_OK 0u
#define ZDS4_RESULT_CONTROLLER_ERROR 4u /* the controller sent an error reply; see ZDS4_GetLastError */
#define ZDS4_RESULT_INVALID_PARAMETER 5u
#define ZDS4_RESULT_INVALID_TRANSFER 6u /* short write, time-out, malformed reply, BCC mismatch */
#define ZDS4_RESULT_NO_MEMORY 9u

/* I/O selector of the setting functions. */
#define ZDS4_READ 0u
#define ZDS4_WRITE 1u

#pragma pack(push, 4)
/* Range and destination of a buffered-data read. */
typedef struct BufferDataRequest {
    uint32_t TopPoint; /* first point, 1 and up */
    uint32_t EndPoint; /* last point */
    uint32_t DataSize; /* written by ZDS4_GetBufferDataRapid only */
    char *Data;        /* 11 (normal), 4 (binary) or 12 (rapid) bytes per point */
} BufferDataRequest;
#pragma pack(pop)

/* Range and texts of a limit-data transfer: 11 characters per point. */
typedef struct LimitDataRequest {
    uint32_t TopPoint;
    uint32_t EndPoint;
    char *Data;
} LimitDataRequest;

/* Second argument of ZDS4_Maintenance. */
typedef struct ZDS4_MaintenanceLink {
    ZDS4_HANDLE Handle;
    void *Buffer;
} ZDS4_MaintenanceLink;

/* Fifth argument of ZDS4_Maintenance. */
typedef struct ZDS4_MaintenanceRequest {
    uint32_t Operation;
    uint32_t Value1;
    uint32_t Value2;
} ZDS4_MaintenanceRequest;

/* ---- Connection ---- */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetCount(uint32_t *lpCount);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetSerialNumber(uint32_t dwIndex, char *szSerialNumberBuffer);
ZDS4_API uint32_t ZDS4_CALL ZDS4_Open(ZDS4_HANDLE *phHandle, const char *szSerialNumber);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OpenByIndex(uint32_t dwIndex, ZDS4_HANDLE *phHandle);
ZDS4_API uint32_t ZDS4_CALL ZDS4_Init(ZDS4_HANDLE hHandle);
ZDS4_API uint32_t ZDS4_CALL ZDS4_Close(ZDS4_HANDLE hHandle);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetStatus(ZDS4_HANDLE hHandle, uint32_t *pdwStatus);

/* ---- Last error ---- */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLastError(int32_t *plControllerError);

/* ---- Maintenance ---- */
ZDS4_API uint32_t ZDS4_CALL ZDS4_Maintenance(uint32_t dwAccessCode, ZDS4_MaintenanceLink *pLink,
                                             void *pReserved1, void *pReserved2,
                                             ZDS4_MaintenanceRequest *pRequest);

/* ---- Head settings ---- */

/* ---- Output settings ---- */

/* ---- Output state and measurement ---- */

/* ---- Common, system and memory ---- */

/* ---- Buffering settings and control ---- */

/* ---- Buffered data and limit data ---- */
/* Limit data: dwIO 0 reads 11 x n characters into pRequest->Data, 1 writes them
 * from there; points 1 to 96000, n = EndPoint - TopPoint + 1. */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       LimitDataRequest *pRequest, bool bBCC);

/* Buffered points 1 to 99999 of OUT1 (dwOut 0) or OUT2 (1). The caller's buffer
 * is written only on success: 11 characters per point (normal), 4 bytes per
 * point, most significant first (binary), 12 characters per point (rapid).
 * The rapid read also sets DataSize; *pDiffSel 0 gives absolute values, any
 * other value the differences as received. */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataNormal(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     BufferDataRequest *pRequest, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataRapid(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    BufferDataRequest *pRequest, const int32_t *pDiffSel,
                                                    bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferBinaryData(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     BufferDataRequest *pRequest, bool bBCC);

#ifdef __cplusplus
}
#endif

#endif /* ZDS4_DLL_H */

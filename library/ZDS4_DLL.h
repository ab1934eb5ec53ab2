/*
 * ZDS4_DLL: flat C interface of the laser measuring sensor controller library.
 *
 * Every function returns a result code (ZDS4_RESULT_*, or a driver status
 * passed through unchanged) and records it as the library's last error.
 *
 * Threads. Any function may be called from any thread. Calls on different
 * handles run side by side. Calls on the same handle may overlap too: each
 * exchange with the controller (purge, request, reply) runs whole while the
 * others on that handle wait their turn, so no call takes another's reply.
 * ZDS4_Close does not wait its turn: a call blocked on the same handle in
 * another thread is woken and ends with driver status 4 (I/O error) (on a
 * simulated controller at once; a serial port's wait ends at its read
 * time-out for now), and any later call on the closed handle gets 1 (invalid
 * handle). Stale handles are refused
 * safely, never mistaken for a later open of the same controller (until that
 * slot has been opened some two million times more).
 * The last-error pair that ZDS4_GetLastError reports, and the function name in
 * the trace texts, are one per process, not per thread or per handle: when
 * calls overlap, it holds whichever finished last. A caller that shares the
 * library between threads uses the result codes the functions return.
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
/* dwHead: 0 head A, 1 head B. dwIO: ZDS4_READ stores into *pValue, ZDS4_WRITE sends it.
 * bBCC: true, the request carries a BCC and the reply's is verified; false, both carry "**". */
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadSetupMode(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                               uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadFloodLightAjust(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecFloodLight(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadAlarmDelayTimes(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadOpticalFilter(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                   uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasureWorkBasis(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadDetectLevel(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibMeasureValueA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibCorrectValueA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibMeasureValueB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadCalibCorrectValueB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecCaliburation(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadLaserOff(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                              uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLightWaveData(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadHMeasureMode(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadPeakSearchMinLevel(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                        uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadEmissionAdjustmentAreaA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                             uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadEmissionAdjustmentAreaB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                             uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMedianFilter(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasuringRangePointA(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_HeadMeasuringRangePointB(ZDS4_HANDLE hHandle, uint32_t dwHead,
                                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);

/* ---- Output settings ---- */
/* dwOut: 0 OUT1, 1 OUT2. ZDS4_ExecAnalogScaling takes its command by value. */
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutPattern(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutMeasureWork(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReflectionCalc(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReflectionRate(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutZeroSet(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTiming(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                           uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutReset(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                          uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutHold(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                         uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutMeasureMode(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                  uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutOuterTriggerSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerEdge(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerLevel(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutInnerTriggerHis(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerDelay(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, int32_t *plValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutTriggerSampleTerm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, int32_t *plValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutCycleTriggerTerm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, int32_t *plValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutFilterSelect(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAverageTimes(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutCutOffCycle(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutOffsetInput(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionMax(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionMin(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionHisMax(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDecisionHisMin(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingMeasureValueA(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingVoltageValueA(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingMeasureValueB(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutScalingVoltageValueB(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecAnalogScaling(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                   uint32_t dwIO, uint32_t dwCommand, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAnalogOutOnAlarm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutFixedValueInput(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                    uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAnalogOutOnUnfixed(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t dwIO, double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDegitalOutOnAlarm(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutAlarmDelayChange(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                     uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutDispDigit(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                              uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_OutSpan(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                         uint32_t dwIO, double *pdValue, bool bBCC);

/* ---- Output state and measurement ---- */
/* Reads only. The dual-output records are 22 (ZDS4_Get2OutMeasureValue) and
 * 34 (ZDS4_GetOutAll) characters, copied as received and not NUL-terminated. */
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetMeasureValue(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 double *pdValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetAlarmState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetStrobeState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetHighState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                              uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetGoState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                            uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetExtOut1State(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetExtOut2State(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                 uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_Get2OutMeasureValue(ZDS4_HANDLE hHandle, char *pRecord, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetOutAll(ZDS4_HANDLE hHandle, char *pRecord, bool bBCC);

/* ---- Common, system and memory ---- */
/* pRequest of ZDS4_ExecMemCopy: source memory (0-15), destination memory (0-15), copy command (0-2). */
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnSamplingCycle(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnPreventInterference(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                        uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnTerminalInputCtrl(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                      uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnTerminalInputChattering(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                            uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnAlarmOutChange(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_CmnOffDaley(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecOutConfigCopy(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysMemChangePriority(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                      uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemChange(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemCopy(ZDS4_HANDLE hHandle, const uint8_t *pRequest, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemInitialize(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemSave(ZDS4_HANDLE hHandle, uint32_t *pdwCommand, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cBaudrate(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cDataLen(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cParity(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                 uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysMeasureUpdateCycle(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                       uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsoleStartNo(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                   uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsolePanelLock(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                     uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysConsoleLanguage(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cOutMode(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_SysRs232cOutType(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                  uint32_t *pdwValue, bool bBCC);

/* ---- Buffering settings and control ---- */
/* The judge-count getters (ZDS4_Get*Limit*JudgeCount) send any dwOut; the
 * target character is then the controller's to judge. */
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingMode(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingType(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferingRate(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferStoreNum(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferSampleTriggerStoreNum(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferTriggerPoint(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferTriggerDelay(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                    int32_t *plValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferSelfStop(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferEventCondition(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                      uint32_t dwIO, uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                                             uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecBuffering(ZDS4_HANDLE hHandle, uint32_t dwIO,
                                               uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferState(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferFinalDataPoint(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                         uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferTriggerCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                       uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetUpperLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetUpperLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowerLimit1JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);
ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLowerLimit2JudgeCount(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                          uint32_t *pdwValue, bool bBCC);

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

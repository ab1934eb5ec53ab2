#pragma once
// The Live window: both outputs of one controller read over and over at the
// operator's rate (on the core's poller thread), a strip chart of the last
// seconds with the decision limits as dashed lines, the judgements as lamps
// and the statistics over the chart and since start. The window takes what
// was read twenty times a second and never waits on the link; closing it
// stops the reads. Save writes the samples it holds as CSV. The chart answers
// the plots' wheel, drag, arrow and Home keys through the core viewport.

#include "console_core/live_session.h"
#include "console_core/plot_viewport.h"
#include "document.h"

#include <windows.h>

#include <string>

namespace live_window {

inline constexpr wchar_t kClassName[] = L"ZDS4Live";
inline constexpr wchar_t kChartClassName[] = L"ZDS4LiveChart";

// Control ids of the window, for its tests.
enum : int {
    kRateId = 100, kSpanId, kOneAxisId, kBccId, kPauseId, kResetId, kLimitsId, kSaveId, kFollowId,
    kStatusId, kLimitsTextId, kCursorId, kChartId,
    kValueId = 200,   // + out
    kLampId = 210,    // + 10 * out + lamp
    kStatId = 300,    // + 100 * out + 2 * statistic (+ 1 since start)
};

bool Register(HINSTANCE instance, HICON icon);
// A window watching the controller of the document's liveHandle.
HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized);

// What the window holds, for its tests: null for another window.
const LiveSession* Session(HWND live);
bool IsPaused(HWND live);
// Whether the chart follows the newest reads, and the time it shows.
bool IsFollowing(HWND live);
AxisRange TimeInSight(HWND live);
// Writes the CSV of what the window holds; false, after telling the operator, when it failed.
bool SaveCsv(HWND live, const std::wstring& path);

}  // namespace live_window

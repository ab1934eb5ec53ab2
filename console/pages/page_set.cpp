/*
 * Holds the console's pages as one constant table and hands out a view of it; no page is laid out
 * here, since build is stored for the caller to call.
 */
#include "pages/page_set.h"

namespace {

// The ids need not ascend: 61236 and 61244 stand between 61219 and 61220.
constexpr PageDef kPages[] = {
    {61216, "USB device control No. 1", UsbControlPage1},
    {61218, "Head No. 1", HeadPage1},
    {61219, "Head No. 2 Calibration", HeadPage2},
    {61236, "Head No. 3", HeadPage3},
    {61244, "Head No. 4", HeadPage4},
    {61220, "OUT No. 1", OutPage1},
    {61221, "OUT No. 2", OutPage2},
    {61222, "OUT No. 3", OutPage3},
    {61223, "OUT No. 4 Analog scaling", OutPage4},
    {61224, "OUT No. 5", OutPage5},
    {61225, "OUT No. 6", OutPage6},
    {61226, "Common No. 1", CommonPage1},
    {61238, "Common No. 2", CommonPage2},
    {61227, "System No. 1", SystemPage1},
    {61228, "System No. 2", SystemPage2},
    {61229, "Buffering No. 1", BufferingPage1},
    {61239, "Buffering No. 2", BufferingPage2},
    {61240, "Buffering No. 3", BufferingPage3},
    {61243, "Buffering Procedure", BufferingProcedurePage},
};

}  // namespace

// The extent is part of the type, so a row added or removed without changing kPageSetSize fails to
// compile.
std::span<const PageDef, kPageSetSize> PageSet() { return kPages; }

#include "console_core/page_set.h"

namespace {

constexpr PageDef kPages[] = {
    {"USB device control No. 1", UsbControlPage1},
    {"Head No. 1", HeadPage1},
    {"Head No. 2 Calibration", HeadPage2},
    {"Head No. 3", HeadPage3},
    {"Head No. 4", HeadPage4},
    {"OUT No. 1", OutPage1},
    {"OUT No. 2", OutPage2},
    {"OUT No. 3", OutPage3},
    {"OUT No. 4 Analog scaling", OutPage4},
    {"OUT No. 5", OutPage5},
    {"OUT No. 6", OutPage6},
    {"Common No. 1", CommonPage1},
    {"Common No. 2", CommonPage2},
    {"System No. 1", SystemPage1},
    {"System No. 2", SystemPage2},
    {"Buffering No. 1", BufferingPage1},
    {"Buffering No. 2", BufferingPage2},
    {"Buffering No. 3", BufferingPage3},
    {"Buffering Procedure", BufferingProcedurePage},
};

}  // namespace

std::span<const PageDef, kPageSetSize> PageSet() { return kPages; }

#pragma once
// The nineteen pages of a Controller window, in tab order: the tab title and
// the function that builds the page's table (page_table.h). Each table lives
// in the source file of its group (connection, head, output, common, system,
// buffering, buffered data).

#include "console_core/page_table.h"

#include <cstddef>
#include <span>

struct PageDef {
    const char* title;  // the tab's text
    PageTable (*build)();
};

inline constexpr size_t kPageSetSize = 19;
std::span<const PageDef, kPageSetSize> PageSet();

// One function per page table.
PageTable UsbControlPage1();
PageTable HeadPage1();
PageTable HeadPage2();
PageTable HeadPage3();
PageTable HeadPage4();
PageTable OutPage1();
PageTable OutPage2();
PageTable OutPage3();
PageTable OutPage4();
PageTable OutPage5();
PageTable OutPage6();
PageTable CommonPage1();
PageTable CommonPage2();
PageTable SystemPage1();
PageTable SystemPage2();
PageTable BufferingPage1();
PageTable BufferingPage2();
PageTable BufferingPage3();
PageTable BufferingProcedurePage();

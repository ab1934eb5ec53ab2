#pragma once
// The nineteen pages of a Controller window, in tab order: title, template and
// the function that lays out the page's rows. Each page's table lives in the
// source file of its group (connection, head, output, common, system,
// buffering, buffered data).

#include "pages/page_builder.h"

#include <span>

struct PageDef {
    unsigned titleId;  // string resource of the tab title
    const char* title;
    PageSpec (*build)();
};

inline constexpr size_t kPageSetSize = 19;
std::span<const PageDef, kPageSetSize> PageSet();

// One function per page table.
PageSpec UsbControlPage1();
PageSpec HeadPage1();
PageSpec HeadPage2();
PageSpec HeadPage3();
PageSpec HeadPage4();
PageSpec OutPage1();
PageSpec OutPage2();
PageSpec OutPage3();
PageSpec OutPage4();
PageSpec OutPage5();
PageSpec OutPage6();
PageSpec CommonPage1();
PageSpec CommonPage2();
PageSpec SystemPage1();
PageSpec SystemPage2();
PageSpec BufferingPage1();
PageSpec BufferingPage2();
PageSpec BufferingPage3();
PageSpec BufferingProcedurePage();

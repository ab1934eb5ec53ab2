// The nineteen page tables: what every face builds from them.

#include "console_core/page_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PageTables, NineteenPagesInTabOrderWithUniqueIdsAndAHandlerPerButton) {
    const char* const titles[] = {
        "USB device control No. 1", "Head No. 1", "Head No. 2 Calibration", "Head No. 3", "Head No. 4",
        "OUT No. 1", "OUT No. 2", "OUT No. 3", "OUT No. 4 Analog scaling", "OUT No. 5", "OUT No. 6",
        "Common No. 1", "Common No. 2", "System No. 1", "System No. 2", "Buffering No. 1", "Buffering No. 2",
        "Buffering No. 3", "Buffering Procedure",
    };
    ASSERT_EQ(PageSet().size(), std::size(titles));
    for (size_t tab = 0; tab < PageSet().size(); ++tab) {
        const PageDef& page = PageSet()[tab];
        EXPECT_STREQ(page.title, titles[tab]);
        const PageTable table = page.build();
        SCOPED_TRACE(table.className);
        std::set<int> ids;
        for (const PageRow& row : table.rows) {
            std::set<int> handled;
            for (const auto& [id, handler] : row.handlers) {
                EXPECT_TRUE(handler) << id;
                handled.insert(id);
            }
            for (const ControlEntry& control : row.controls) {
                if (control.kind == ControlKind::Group) {
                    continue;
                }
                EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id << " twice";
                EXPECT_TRUE(row.box.Contains(control.du)) << control.id;
                if (control.kind == ControlKind::Button) {
                    EXPECT_EQ(handled.count(control.id), 1u) << "button " << control.id;
                }
            }
        }
    }
}

TEST(PageTables, HandleCopyReachesNinetyFourFields) {
    size_t handles = 0;
    for (const PageDef& page : PageSet()) {
        handles += HandleFieldIds(page.build()).size();
    }
    EXPECT_EQ(handles, 94u);
}

TEST(PageTables, OnlyTheProcedureButtonFollowsTheProcedureAndOnlyTheBinaryRowIsHidden) {
    std::set<int> gated;
    int hidden = 0;
    for (const PageDef& page : PageSet()) {
        for (const PageRow& row : page.build().rows) {
            if (row.procedureButton != 0) {
                gated.insert(row.procedureButton);
            }
            hidden += row.hiddenAndDisabled ? 1 : 0;
        }
    }
    EXPECT_EQ(gated, std::set<int>{1904});
    EXPECT_EQ(hidden, 1);
}

// Labels run from whatever lies left on the field's line (or the group's
// edge) up to the field; controls go into the innermost group holding them.
TEST(PageTables, RowLayoutPlacesLabelsAndGroups) {
    const PageTable table = CommonPage2();
    const PageRow& outAll = table.rows.at(1);
    const RowLayout layout = LayOutRow(outAll);
    ASSERT_EQ(layout.containers.size(), 3u);  // the row's box, OUT1, OUT2
    EXPECT_EQ(layout.containers[1].group->text, "OUT1");
    for (const RowLayout::Placed& placed : layout.controls) {
        const int id = placed.control->id;
        if (id == 1741) {  // Handle, left of the button, in the row's box
            EXPECT_EQ(placed.container, 0u);
            EXPECT_EQ(placed.label, (DuRect{4, 115, 28, 12}));
        }
        if (id == 1744) {  // OUT1's strobe output, inside OUT1
            EXPECT_EQ(placed.container, 1u);
            EXPECT_EQ(placed.label, (DuRect{224, 100, 67, 12}));
        }
        if (id == 1729) {  // a button has no label
            EXPECT_FALSE(placed.label);
        }
    }
}

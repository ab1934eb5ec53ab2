// The pages' handlers against the simulated controller, through a face of
// plain strings: field texts in, library call, field texts out.

#include "fake_face.h"

#include "console_core/listing.h"
#include "console_core/page_set.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void UseSimulatedControllers() {
#ifdef _WIN32
    _putenv_s("ZDS4_SIMULATOR", "1");
    _putenv_s("ZDS4_PORTS", "");
#else
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
#endif
}

class PageRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSimulatedControllers(); }

    // Device 0, opened on the first page at the first call, its handle as the field shows it.
    static std::string OpenDevice() {
        static const std::string handle = [] {
            const PageTable usb = UsbControlPage1();
            FakeFields f(usb);
            f.SetText(1046, "0");
            EXPECT_TRUE(Press(usb, 1005, f));
            EXPECT_EQ(f.Text(1048), "0");
            return f.Text(1052);
        }();
        return handle;
    }
};

// Opens device 0 a second time, by its serial number.
TEST_F(PageRows, OpenCopiesItsHandleTextAndCloseTakesItBack) {
    const PageTable usb = UsbControlPage1();
    FakeFields f(usb);
    f.SetText(1009, "SIM00001");
    Press(usb, 1007, f);
    EXPECT_EQ(f.Text(1043), "0");
    std::string copied;
    PageServices services;
    services.copyHandleToAllPages = [&](const std::string& text) { copied = text; };
    Press(usb, 1748, f, services);
    EXPECT_EQ(copied, f.Text(1021));
    EXPECT_NE(copied, "666");

    f.SetText(1013, copied);
    Press(usb, 1011, f);
    EXPECT_EQ(f.Text(1065), "0");
    Press(usb, 1011, f);  // closed: the library's invalid handle
    EXPECT_NE(f.Text(1065), "0");
}

// A setting written and read back, an integer and a real with its six
// decimals, and a getter; a text that is no number counts as 0.
TEST_F(PageRows, SettingRowsWriteAndReadBackThroughTheirFields) {
    const std::string handle = OpenDevice();
    struct Case {
        PageTable (*page)();
        int button, handleField, indexField, ioField, valueField, resultField, loadedField;
        const char* written;
        const char* loaded;
    };
    const Case cases[] = {
        // ZDS4_CmnSamplingCycle: Handle, I/O, value; no index.
        {CommonPage1, 1455, 1465, 0, 1467, 1468, 1469, 1470, "3", "3"},
        {CommonPage1, 1455, 1465, 0, 1467, 1468, 1469, 1470, "2xyz", "2"},
        // ZDS4_HeadCalibMeasureValueA on head 0: a real, six decimals.
        {HeadPage2, 1147, 1159, 1162, 1164, 1165, 1166, 1167, "1.25", "1.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const PageTable table = c.page();
        FakeFields f(table);
        f.SetText(c.handleField, handle);
        if (c.indexField != 0) {
            f.SetText(c.indexField, "0");
        }
        f.SetText(c.ioField, "1");  // write
        f.SetText(c.valueField, c.written);
        Press(table, c.button, f);
        EXPECT_EQ(f.Text(c.resultField), "0");
        f.SetText(c.ioField, "0");  // read
        f.SetText(c.valueField, "");
        f.SetText(c.loadedField, "");
        Press(table, c.button, f);
        EXPECT_EQ(f.Text(c.resultField), "0");
        EXPECT_EQ(f.Text(c.loadedField), c.loaded);
    }
}

// The long calls show the wait cursor around the call, once.
TEST_F(PageRows, MemorySaveWaitsAroundItsCall) {
    const PageTable table = SystemPage1();
    FakeFields f(table);
    f.SetText(1651, OpenDevice());
    f.SetText(1055, "1");
    std::string events;
    PageServices services;
    services.beginWait = [&] { events += "begin,"; };
    services.endWait = [&] { events += f.Text(1652).empty() ? "end-before-result" : "end"; };
    Press(table, 1621, f, services);
    EXPECT_EQ(events, "begin,end");
}

// A read keeps its listing with the points of its text: plot and CSV take
// them from the field's kept listing, exactly what parsing the text gives.
TEST_F(PageRows, BufferedReadKeepsItsPointsWithItsListing) {
    const PageTable table = BufferingPage3();
    FakeFields f(table);
    f.SetText(1029, OpenDevice());
    f.SetText(1028, "0");
    f.SetText(1145, "1");
    f.SetText(1154, "5");
    Press(table, 1025, f);  // normal read of points 1 to 5
    OpenedResultWindow window;
    Press(table, 1745, f, window.Services());
    const ListingRef& opened = window.listing;
    ASSERT_TRUE(opened);
    EXPECT_EQ(window.text, f.Text(1042));
    EXPECT_EQ(window.text, ShownListing(opened->text));
    EXPECT_EQ(opened->title, "Result of ZDS4_GetBufferDataNormal");
    const Listing parsed = ParseListing(f.Text(1042));
    EXPECT_EQ(parsed.title, opened->title);
    ASSERT_EQ(opened->points.size(), parsed.points.size());
    for (size_t i = 0; i < parsed.points.size(); ++i) {
        EXPECT_EQ(opened->points[i].number, parsed.points[i].number);
        const double kept = opened->points[i].value;
        const double again = parsed.points[i].value;
        EXPECT_TRUE(kept == again || (kept != kept && again != again)) << i;
    }
}

TEST_F(PageRows, DisplayWithoutAReadOpensTheFieldsTextWithoutPoints) {
    const PageTable table = BufferingProcedurePage();
    FakeFields f(table);
    f.SetText(1906, "typed\r\n");
    OpenedResultWindow window;
    Press(table, 1905, f, window.Services());
    ASSERT_TRUE(window.listing);
    EXPECT_EQ(window.text, "typed\r\n");
    EXPECT_TRUE(window.listing->points.empty());
}

TEST_F(PageRows, ProcedureButtonHandsItsHandleAndListingFieldToTheFace) {
    const PageTable table = BufferingProcedurePage();
    FakeFields f(table);
    f.SetText(1903, "1234");
    intptr_t handle = 0;
    int listingField = 0;
    PageServices services;
    services.runBufferingProcedure = [&](ZDS4_HANDLE h, FieldAccess& fields, int field) {
        handle = reinterpret_cast<intptr_t>(h);
        listingField = field;
        EXPECT_EQ(&fields, &f);
    };
    Press(table, 1904, f, services);
    EXPECT_EQ(handle, 1234);
    EXPECT_EQ(listingField, 1906);
}

}  // namespace

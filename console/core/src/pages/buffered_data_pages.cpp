// Tabs 17 and 18: the three buffered-data reads with their listings, and the
// buffering procedure.
#include "console_core/buffer_listings.h"
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

#include <memory>
#include <vector>

namespace {

using row_handlers::Handle;
using row_handlers::ShowResult;

constexpr auto kInput = ControlKind::Input;
constexpr auto kOutput = ControlKind::Output;
constexpr auto kListing = ControlKind::MultilineOutput;

// A read row: its fields, its button and where they go, in the page's units.
struct ReadRow {
    BufferForm form;
    int top;  // of the group box
    int button;
    const char* text;
    DuRect buttonDu;
    int handle, out, topPoint, endPoint, bcc;
    int diffSel;  // rapid row only, else 0
    DuRect bccDu;
    int result, loaded, display;
};

constexpr int kReadBoxWidth = 534;
constexpr int kRowHeight = 45;

// The tops must stay multiples of kRowHeight for the boxes to stack without gap or overlap: 0, 45,
// 90.
const ReadRow kReadRows[] = {
    {BufferForm::Normal, 0, 1025, "Reads buffering data normally. \nZDS4_GetBufferDataNormal", {275, 7, 98, 35},
     1029, 1028, 1145, 1154, 1769, 0, {212, 10, 50, 12}, 1033, 1042, 1745},
    {BufferForm::Rapid, 45, 1039, "Reads buffering data rapidly. \nZDS4_GetBufferDataRapid", {279, 52, 93, 34},
     1051, 1045, 1148, 1157, 1770, 1772, {232, 55, 45, 12}, 1047, 1064, 1747},
    {BufferForm::Binary, 90, 1019, "  Reads buffering binary data. \nZDS4_GetBufferBinaryData", {277, 96, 96, 34},
     1053, 1024, 1151, 1160, 1771, 0, {212, 100, 50, 12}, 1035, 1067, 1750},
};

// Only the rapid read takes diffSel; the other two forms ignore it. A form outside the enum ends
// as an invalid parameter without reaching the library.
uint32_t CallRead(BufferForm form, ZDS4_HANDLE handle, uint32_t out, BufferDataRequest* request,
                  const int32_t* diffSel, bool bcc) {
    switch (form) {
    case BufferForm::Normal: return ZDS4_GetBufferDataNormal(handle, out, request, bcc);
    case BufferForm::Rapid: return ZDS4_GetBufferDataRapid(handle, out, request, diffSel, bcc);
    case BufferForm::Binary: return ZDS4_GetBufferBinaryData(handle, out, request, bcc);
    }
    return ZDS4_RESULT_INVALID_PARAMETER;
}

// One read of the row's range and its listing, shown whatever the result.
void ReadBufferedData(const ReadRow& row, FieldAccess& f, const PageServices& services) {
    // Declared first, so the wait covers the read, the building of the listing and its display.
    const WaitScope wait(services);
    const ZDS4_HANDLE handle = Handle(f, row.handle);
    // The casts turn a negative entry into a very large number: -1 becomes 4294967295.
    const auto out = static_cast<uint32_t>(f.Int(row.out));
    const auto topPoint = static_cast<uint32_t>(f.Int(row.topPoint));
    const auto endPoint = static_cast<uint32_t>(f.Int(row.endPoint));
    const bool bcc = f.Bcc(row.bcc);
    // A row without this field uses 0, which also goes to the listing.
    const int32_t diffSel = row.diffSel != 0 ? f.Int(row.diffSel) : 0;

    // Room for the whole range; a range longer than any read may name gets
    // none, as the library refuses it before writing anything, rather than
    // gigabytes for a mistyped end point.
    std::vector<char> buffer;
    // The order is tested first because the unsigned difference would wrap: from 5 to 3 it would
    // be 4294967294. Both ends count, so points 0 to 9 need room for ten. The addition is done in
    // size_t, before the multiplication by the bytes per point.
    if (topPoint <= endPoint && endPoint - topPoint < kHighestBufferPoint) {
        buffer.resize((size_t{endPoint - topPoint} + 1) * PointBytes(row.form));
    }
    // The request holds a bare pointer into buffer, so the vector must not be resized until the
    // call is over.
    BufferDataRequest request{topPoint, endPoint, 0, buffer.empty() ? nullptr : buffer.data()};
    const uint32_t code = CallRead(row.form, handle, out, &request, &diffSel, bcc);
    // Built for a failed read too, with the code passed along, and while the buffer still holds
    // the bytes it is made from.
    auto listing = std::make_shared<const Listing>(BufferReadListing(
        row.form, handle, topPoint, endPoint, static_cast<uint32_t>(diffSel), code,
        buffer.empty() ? nullptr : buffer.data()));
    buffer = {};
    ShowResult(f, row.result, code);
    f.ShowListing(row.loaded, std::move(listing));
}

// The window is an optional service; without it the button does nothing. It receives both the text
// in the field and the listing kept with it.
void OpenResultWindow(FieldAccess& f, const PageServices& services, int listingField) {
    if (services.openResultWindow) {
        services.openResultWindow(f.Text(listingField), f.KeptListing(listingField));
    }
}

// The fields are placed from row.top, but the button and BCC rectangles come from the table in
// page units. Moving a row therefore means changing both: the rapid row's top of 45 puts its first
// fields at 55, while its button is set to 52 by hand.
PageRow LayoutReadRow(const ReadRow& row) {
    PageRow page;
    page.box = {0, row.top, kReadBoxWidth, kRowHeight};
    const int y = row.top + 10;
    page.controls = {
        Field(kInput, row.handle, "Handle", 29, y),
        Field(kInput, row.out, "OUT", 29, y + 16),
        Field(kInput, row.topPoint, "Top point", 114, y),
        Field(kInput, row.endPoint, "End point", 114, y + 15),
        {kInput, row.bcc, "BCC", row.bccDu},
    };
    // A zero id marks a row without this field. Adding it here keeps the inputs together, ahead of
    // the buttons and outputs.
    if (row.diffSel != 0) {
        page.controls.push_back(Field(kInput, row.diffSel, "Difference selection", 232, y + 15, 45));
    }
    page.controls.insert(page.controls.end(), {
        {ControlKind::Button, row.button, row.text, row.buttonDu},
        Field(kOutput, row.result, "Result code", 419, y),
        Field(kListing, row.loaded, "Loaded data", 419, y + 15),
        {ControlKind::Button, row.display, "Displays Window.", DuRect{471, y, 60, 26}},
    });
    page.handlers = {
        {row.button, [&row](FieldAccess& f, const PageServices& s) { ReadBufferedData(row, f, s); }},
        {row.display, [&row](FieldAccess& f, const PageServices& s) { OpenResultWindow(f, s, row.loaded); }},
    };
    // Nothing in the console shows or enables the binary row.
    page.hiddenAndDisabled = row.form == BufferForm::Binary;
    return page;
}

constexpr int kProcedureHandle = 1903;
constexpr int kProcedureButton = 1904;
constexpr int kProcedureDisplay = 1905;
constexpr int kProcedureListing = 1906;

}  // namespace

PageTable BufferingPage3() {
    std::vector<PageRow> rows;
    for (const ReadRow& row : kReadRows) {
        rows.push_back(LayoutReadRow(row));
    }
    return {"CBufferingPage3", {536, 326}, std::move(rows)};
}

// A single row with the handle, the button that starts the procedure, the field for its listing
// and the button that opens that listing in a window. Unlike the read rows it has no field for a
// result code.
PageTable BufferingProcedurePage() {
    PageRow row;
    row.box = {0, 45, 525, 45};
    row.controls = {
        Field(kInput, kProcedureHandle, "Handle", 155, 60),
        {ControlKind::Button, kProcedureButton, "Executes Buffering Procedure ", DuRect{215, 55, 95, 25}},
        Field(kListing, kProcedureListing, "Loaded data", 370, 60),
        {ControlKind::Button, kProcedureDisplay, "Displays Window.", DuRect{426, 56, 62, 23}},
    };
    row.handlers = {
        {kProcedureButton,
         [](FieldAccess& f, const PageServices& s) {
             // The work is left to the service, which gets the id of the listing field so that it
             // can fill it in. No wait scope is opened here, and without the service the button
             // does nothing.
             if (s.runBufferingProcedure) {
                 s.runBufferingProcedure(Handle(f, kProcedureHandle), f, kProcedureListing);
             }
         }},
        {kProcedureDisplay, [](FieldAccess& f, const PageServices& s) { OpenResultWindow(f, s, kProcedureListing); }},
    };
    // Only one procedure at a time in the whole program.
    row.procedureButton = kProcedureButton;
    return {"CBufferingProcedurePage", {527, 326}, {std::move(row)}};
}

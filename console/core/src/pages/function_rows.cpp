#include "console_core/function_rows.h"

#include "console_core/text_routines.h"

#include <algorithm>

namespace row_handlers {

ZDS4_HANDLE Handle(const FieldAccess& fields, int id) {
    return reinterpret_cast<ZDS4_HANDLE>(fields.Handle(id));
}

void ShowResult(FieldAccess& fields, int id, uint32_t result) {
    fields.SetInt(id, static_cast<int32_t>(result));
}

void ShowValue(FieldAccess& fields, int id, uint32_t value, int) {
    fields.SetInt(id, static_cast<int32_t>(value));
}
void ShowValue(FieldAccess& fields, int id, int32_t value, int) { fields.SetInt(id, value); }

void ShowValue(FieldAccess& fields, int id, double value, int decimals) {
    fields.SetText(id, FormatReal(value, decimals));
}

}  // namespace row_handlers

namespace {

// Dialog units below the row's top: the first and second line of fields, and
// the one line between them of a row whose result stands alone.
constexpr int kFirstLine = 10;
constexpr int kSecondLine = 25;
constexpr int kMiddleLine = 17;
constexpr int kButtonTop = 4;
constexpr int kButtonHeight = 37;
constexpr int kRowHeight = 45;

PageRow LayoutRow(const FunctionRow& row, const Columns& c, const char* indexLabel, int height) {
    const FieldIds& id = row.ids;
    const int y1 = row.top + kFirstLine;
    const int y2 = row.top + kSecondLine;
    // A command row's value is always its Command; other rows say which they take.
    const bool command = row.valueLabel == ValueLabel::Command || row.kind->shape == RowShape::IndexedCommand ||
                         row.kind->shape == RowShape::FixedCommand;
    const char* valueLabel = command ? "Command" : "Setting value";
    const auto in = ControlKind::Input;
    const auto out = ControlKind::Output;

    PageRow built{DuRect{0, row.top, c.groupWidth, height}, {}, {}};
    auto& controls = built.controls;
    controls.push_back(Field(in, id.handle, "Handle", c.first, y1));
    switch (row.kind->shape) {
    case RowShape::IndexedValue:
    case RowShape::IndexedCommand:
        controls.push_back(Field(in, id.index, indexLabel, c.first, y2));
        controls.push_back(Field(in, id.io, "I/O", c.second, y1));
        controls.push_back(Field(in, id.value, valueLabel, c.second, y2));
        controls.push_back(Field(in, id.bcc, "BCC", c.bcc, y1));
        break;
    case RowShape::IndexedGetter:
        controls.push_back(Field(in, id.index, indexLabel, c.first, y2));
        controls.push_back(Field(in, id.bcc, "BCC", c.second, y1));
        break;
    case RowShape::FixedValue:
        controls.push_back(Field(in, id.io, "I/O", c.first, y2));
        controls.push_back(Field(in, id.value, valueLabel, c.second, y1));
        controls.push_back(Field(in, id.bcc, "BCC", c.second, y2));
        break;
    case RowShape::FixedCommand:
        controls.push_back(Field(in, id.value, valueLabel, c.first, y2));
        controls.push_back(Field(in, id.bcc, "BCC", c.second, y1));
        break;
    }
    const int buttonHeight = std::min(kButtonHeight, height - kButtonTop - 3);
    controls.push_back({ControlKind::Button, row.button, row.text,
                        DuRect{c.button, row.top + kButtonTop, c.buttonWidth, buttonHeight}});
    if (id.loaded != 0) {
        controls.push_back(Field(out, id.result, "Result code", c.outputs, y1));
        controls.push_back(Field(out, id.loaded, "Loaded value", c.outputs, y2));
    } else {
        const bool alone = row.kind->shape == RowShape::FixedCommand;
        controls.push_back(Field(out, id.result, "Result code", c.outputs, row.top + (alone ? kMiddleLine : kFirstLine)));
    }
    const RowHandler run = row.kind->run;
    built.handlers.emplace_back(row.button, [run, &row](FieldAccess& fields, const PageServices& services) {
        run(row, fields, services);
    });
    return built;
}

}  // namespace

std::vector<PageRow> LayoutFunctionRows(std::span<const FunctionRow> rows, const Columns& columns,
                                        const char* indexLabel) {
    std::vector<PageRow> built;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row reaches down to the next one, at most the usual 45 units.
        const int next = i + 1 < rows.size() ? rows[i + 1].top : rows[i].top + kRowHeight;
        built.push_back(LayoutRow(rows[i], columns, indexLabel, std::min(kRowHeight, next - rows[i].top)));
    }
    return built;
}

/*
 * Works out where the controls of a page row and their labels go, and brackets long work with wait
 * callbacks. LayOutRow takes the row's own box as container 0, adds a container per group and
 * assigns each remaining control to the smallest one that holds it. The layout points into the
 * row, so the row must outlive it.
 */
#include "console_core/page_table.h"

#include <algorithm>

WaitScope::WaitScope(const PageServices& services) : m_services(services) {
    if (m_services.beginWait) {
        m_services.beginWait();
    }
}

// Runs on each way out of the scope, an exception included, so that a wait once begun is ended.
WaitScope::~WaitScope() {
    if (m_services.endWait) {
        m_services.endWait();
    }
}

namespace {

constexpr int kLabelGap = 3;     // between a label and its field
constexpr int kLabelMargin = 2;  // between a label and whatever lies left of it
constexpr int kLabelIndent = 4;  // from the edge of its group

// Edges that merely touch do not count: a rectangle ending at 20 and one starting at 20 share no
// line.
bool SharesLine(const DuRect& a, const DuRect& b) { return a.y < b.Bottom() && b.y < a.Bottom(); }

// The label's rectangle: from whatever lies left of the field on its line
// (or the edge of its group) up to the field.
DuRect LabelRect(const ControlEntry& field, const DuRect& container, const std::vector<const ControlEntry*>& siblings) {
    int left = container.x + kLabelIndent;
    for (const ControlEntry* other : siblings) {
        if (other == &field || other->kind == ControlKind::Group) {
            continue;
        }
        // The rightmost neighbour to the left sets the limit. For a field at 114 with a neighbour
        // ending at 100, the label runs from 102 to 111.
        if (other->du.Right() <= field.du.x && SharesLine(field.du, other->du)) {
            left = std::max(left, other->du.Right() + kLabelMargin);
        }
    }
    return {left, field.du.y, field.du.x - kLabelGap - left, field.du.height};
}

}  // namespace

RowLayout LayOutRow(const PageRow& row) {
    RowLayout layout;
    layout.containers.push_back({nullptr, row.box});
    for (const ControlEntry& control : row.controls) {
        if (control.kind == ControlKind::Group) {
            layout.containers.push_back({&control, control.du});
        }
    }
    // The innermost container that holds the rectangle.
    const auto containerOf = [&](const DuRect& rect) {
        size_t best = 0;
        for (size_t i = 0; i < layout.containers.size(); ++i) {
            const DuRect& du = layout.containers[i].du;
            const DuRect& held = layout.containers[best].du;
            // On equal areas the later container wins, so a group as large as the row's box is
            // chosen over the box. A rectangle that none of them holds falls to container 0.
            if (du.Contains(rect) && du.width * du.height <= held.width * held.height) {
                best = i;
            }
        }
        return best;
    };
    for (const ControlEntry& control : row.controls) {
        if (control.kind == ControlKind::Group) {
            continue;
        }
        RowLayout::Placed placed{&control, containerOf(control.du), std::nullopt};
        if (control.kind != ControlKind::Button && !control.text.empty()) {
            std::vector<const ControlEntry*> siblings;
            for (const ControlEntry& other : row.controls) {
                if (containerOf(other.du) == placed.container) {
                    siblings.push_back(&other);
                }
            }
            placed.label = LabelRect(control, layout.containers[placed.container].du, siblings);
        }
        layout.controls.push_back(placed);
    }
    return layout;
}

std::vector<int> HandleFieldIds(const PageTable& table) {
    std::vector<int> ids;
    for (const PageRow& row : table.rows) {
        for (const ControlEntry& control : row.controls) {
            // Fields are found by their text, so changing "Handle" in a page's table takes the
            // field off this list.
            if (control.kind == ControlKind::Input && control.text == "Handle") {
                ids.push_back(control.id);
            }
        }
    }
    return ids;
}

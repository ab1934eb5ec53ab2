/*
 * Builds a page of widgets from a table of rows. For each row, BuildRow creates the outer box,
 * then the inner groups, then the controls, each parented to the smallest group around it. Fields
 * are registered in m_fields, which button handlers receive when clicked, and editable handle
 * fields are noted for the handle copy. Table positions are all in page dialog units and become
 * pixels relative to the parent only when a widget is placed.
 */
#include "pages/page_builder.h"

#include "dialog_units.h"
#include "pages/wrapping_button.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr int kLabelGap = 3;    // between a label and its field
constexpr int kLabelMargin = 2; // between a label and whatever lies left of it

// QRect::bottom() is top + height - 1, hence the + 1. Bands that merely touch do not overlap: a
// top of 12 against a rectangle covering 0 to 11 gives false.
bool Overlaps(int top, int height, const QRect& other) { return top < other.bottom() + 1 && other.top() < top + height; }

// The label's rectangle, in page dialog units: from whatever lies left of the
// field on its line (or the edge of its group) up to the field.
QRect LabelRect(const ControlEntry& field, const QRect& container, const std::vector<const ControlEntry*>& siblings) {
    int left = container.left() + 4;
    for (const ControlEntry* other : siblings) {
        if (other == &field || other->kind == ControlKind::Group) {
            continue;
        }
        const int right = other->du.left() + other->du.width();
        // Only neighbours ending at or before the field's left edge push the label's start to the
        // right.
        if (right <= field.du.left() && Overlaps(field.du.top(), field.du.height(), other->du)) {
            left = std::max(left, right + kLabelMargin);
        }
    }
    // With the field at x 100 and a neighbour ending at 60, the label starts at 62 and is 100 - 3
    // - 62 = 35 units wide.
    return {left, field.du.top(), field.du.left() - kLabelGap - left, field.du.height()};
}

}  // namespace

CPage::CPage(const PageTable& table, const PageServices& services, QWidget* parent)
    : QWidget(parent), m_dialogId(table.dialogId) {
    setObjectName(QString::fromLatin1(table.className));
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(font());
    resize(du.size(table.sizeDu.width(), table.sizeDu.height()));
    for (const PageRow& row : table.rows) {
        BuildRow(row, services);
    }
}

void CPage::BuildRow(const PageRow& row, const PageServices& services) {
    const DialogUnits du(font());
    auto* box = new QGroupBox(this);
    box->setGeometry(du.rect(row.box.x(), row.box.y(), row.box.width(), row.box.height()));
    // The row is still built in full, so its fields are registered in m_fields like those of other
    // rows.
    if (row.hiddenAndDisabled) {
        box->hide();
        box->setEnabled(false);
    }

    // Each control goes into the innermost group that holds it, at a position
    // relative to that group; the pixel positions come from the page's units.
    struct Container {
        QWidget* widget;
        QRect du;
    };
    // The row's box must stay first: containerOf falls back to it when no group holds a control,
    // and the groups are placed relative to it.
    std::vector<Container> containers{{box, row.box}};
    // Groups are collected in a pass of their own, so a control finds its group even when the
    // table lists the group later.
    for (const ControlEntry& control : row.controls) {
        if (control.kind == ControlKind::Group) {
            auto* group = new QGroupBox(control.text, box);
            containers.push_back({group, control.du});
        }
    }
    auto containerOf = [&](const QRect& rect) {
        const Container* best = &containers.front();
        for (const Container& c : containers) {
            // The smallest enclosing area wins; on a tie the later entry does, so a group as large
            // as the row's box is preferred to the box.
            if (c.du.contains(rect) && c.du.width() * c.du.height() <= best->du.width() * best->du.height()) {
                best = &c;
            }
        }
        return *best;
    };
    auto place = [&](QWidget* widget, const QRect& rect, const Container& in) {
        const QRect pixels = du.rect(rect.x(), rect.y(), rect.width(), rect.height());
        // Both corners are converted from page units before subtracting, so a control lands on the
        // same page pixel whatever its parent is.
        const QRect origin = du.rect(in.du.x(), in.du.y(), 0, 0);
        widget->setGeometry(pixels.translated(-origin.topLeft()));
    };
    // Every group widget is a child of the row's box, even one lying inside another group, so the
    // box is the origin for all of them.
    for (const Container& group : containers) {
        if (group.widget != box) {
            place(group.widget, group.du, containers.front());
        }
    }

    for (const ControlEntry& control : row.controls) {
        if (control.kind == ControlKind::Group) {
            continue;
        }
        const Container in = containerOf(control.du);
        const QString name = QString::number(control.id);
        if (control.kind == ControlKind::Button) {
            auto* button = new WrappingButton(control.text, in.widget);
            button->setObjectName(name);
            place(button, control.du, in);
            for (const auto& [id, handler] : row.handlers) {
                if (id == control.id) {
                    // The handler and services are copied into the connection and need not outlive
                    // the constructor's arguments. m_fields is reached through this at click time,
                    // so it also includes fields of rows built later.
                    connect(button, &QPushButton::clicked, this,
                            [this, handler = handler, services] { handler(m_fields, services); });
                }
            }
            continue;
        }
        QWidget* field = nullptr;
        if (control.kind == ControlKind::MultilineOutput) {
            auto* text = new QPlainTextEdit(in.widget);
            text->setReadOnly(true);
            text->setLineWrapMode(QPlainTextEdit::NoWrap);
            // A field of one line's height has no room for scroll bars; it
            // scrolls by keyboard and wheel, as an edit control without them.
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            field = text;
        } else {
            auto* line = new QLineEdit(in.widget);
            line->setReadOnly(control.kind == ControlKind::Output);
            field = line;
        }
        field->setObjectName(name);
        place(field, control.du, in);
        // Registered before the label check, so a field without a label can still be found by its
        // id.
        m_fields.Add(control.id, field);
        if (control.text.isEmpty()) {
            continue;
        }
        std::vector<const ControlEntry*> siblings;
        for (const ControlEntry& other : row.controls) {
            // Only controls with the same parent widget can limit the label, because it is placed
            // inside that parent.
            if (containerOf(other.du).widget == in.widget) {
                siblings.push_back(&other);
            }
        }
        auto* label = new QLabel(control.text, in.widget);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(field);
        place(label, LabelRect(control, in.du, siblings), in);
        // The text must match exactly, and a read-only field with the same label is not a copy
        // target.
        if (control.kind == ControlKind::Input && control.text == QLatin1String("Handle")) {
            m_handleFields.push_back(control.id);
        }
    }
    // Runs last, when the controls, labels and connections of the row are all in place.
    if (row.finish) {
        row.finish(box);
    }
}

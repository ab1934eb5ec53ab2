/*
 * Turns a page table into widgets: each row becomes a group box holding its nested groups,
 * buttons, fields and labels. Fields are registered by control id in m_fields, and a button press
 * hands those fields and the page's services to the handler the table names. For the buffering
 * procedure the page supplies its own service, which starts a runner and, when that ends, shows
 * the listing and a message.
 */
#include "pages/page_builder.h"

#include "base/dialog_units.h"
#include "base/latin1.h"
#include "base/message_box.h"
#include "pages/procedure_runner.h"
#include "pages/wrapping_button.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CPage::CPage(const PageTable& table, const PageServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_handleFields(::HandleFieldIds(table)) {
    // Set on the page's own copy of the services, since the runner and the listing field belong to
    // this page and not to the whole window.
    m_services.runBufferingProcedure = [this](ZDS4_HANDLE handle, FieldAccess&, int listingField) {
        RunProcedure(handle, listingField);
    };
    // Override cursors form a stack, so each beginWait needs exactly one endWait, or the wait
    // cursor stays.
    m_services.beginWait = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
    m_services.endWait = [] { QApplication::restoreOverrideCursor(); };
    setObjectName(QString::fromLatin1(table.className));
    setFont(DialogUnits::DialogFont());
    const DialogUnits du(font());
    resize(du.Size(table.size.width, table.size.height));
    for (const PageRow& row : table.rows) {
        BuildRow(row);
    }
}

void CPage::BuildRow(const PageRow& row) {
    const DialogUnits du(font());
    const auto pixels = [&du](const DuRect& r) { return du.Rect(r.x, r.y, r.width, r.height); };
    auto* box = new QGroupBox(this);
    box->setGeometry(pixels(row.box));
    if (row.hiddenAndDisabled) {
        box->hide();
        box->setEnabled(false);
    }

    // Each control goes into its container at a position relative to it; the
    // pixel positions come from the page's units.
    const RowLayout layout = LayOutRow(row);
    // Runs parallel to layout.containers: index 0 is the row's own box, and the nested groups
    // follow from 1. Placed::container indexes both lists.
    std::vector<QWidget*> containers{box};
    for (size_t i = 1; i < layout.containers.size(); ++i) {
        containers.push_back(new QGroupBox(FromLatin1(layout.containers[i].group->text), box));
    }
    const auto place = [&](QWidget* widget, const DuRect& rect, size_t in) {
        // Both rectangles are in page units, while a child's geometry is relative to its parent.
        // They are converted to pixels first and subtracted afterwards: a container at x 30 and a
        // control at x 42 give the child x 12.
        const QRect origin = pixels(layout.containers[in].du);
        widget->setGeometry(pixels(rect).translated(-origin.topLeft()));
    };
    for (size_t i = 1; i < containers.size(); ++i) {
        place(containers[i], layout.containers[i].du, 0);
    }

    for (const RowLayout::Placed& placed : layout.controls) {
        const ControlEntry& control = *placed.control;
        QWidget* in = containers[placed.container];
        const QString name = QString::number(control.id);
        if (control.kind == ControlKind::Button) {
            auto* button = new WrappingButton(FromLatin1(control.text), in);
            button->setObjectName(name);
            place(button, control.du, placed.container);
            for (const auto& [id, handler] : row.handlers) {
                if (id == control.id) {
                    // The handler is copied into the connection, but m_fields is read at the
                    // press, so fields added later in this loop are found too.
                    connect(button, &QPushButton::clicked, this,
                            [this, handler = handler] { handler(m_fields, m_services); });
                }
            }
            // Only the button that starts the procedure follows the program's lock; the row's
            // other buttons are not tied to it here.
            if (control.id == row.procedureButton) {
                CProcedureRunner::FollowTheGate(button);
            }
            continue;
        }
        QWidget* field = nullptr;
        if (control.kind == ControlKind::MultilineOutput) {
            auto* text = new QPlainTextEdit(in);
            text->setReadOnly(true);
            text->setLineWrapMode(QPlainTextEdit::NoWrap);
            // A field of one line's height has no room for scroll bars; it
            // scrolls by keyboard and wheel, as an edit control without them.
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            field = text;
        } else {
            auto* line = new QLineEdit(in);
            // Fields of the remaining kinds stay editable.
            line->setReadOnly(control.kind == ControlKind::Output);
            field = line;
        }
        field->setObjectName(name);
        place(field, control.du, placed.container);
        m_fields.Add(control.id, field);
        if (placed.label) {
            auto* label = new QLabel(FromLatin1(control.text), in);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setBuddy(field);
            place(label, *placed.label, placed.container);
        }
    }
}

void CPage::RunProcedure(ZDS4_HANDLE handle, int listingField) {
    // Looked up among the page's direct children, so later presses reuse the runner. The
    // connections below are made once with it; repeating them would show each message several
    // times.
    auto* runner = findChild<CProcedureRunner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!runner) {
        runner = new CProcedureRunner(this);
        connect(runner, &CProcedureRunner::Completed, this, [this, runner, listingField] {
            m_fields.ShowListing(listingField, runner->Listing());
            ShowMessageBox(QStringLiteral("Ok!"));
        });
        // A failure leaves the listing field as it was.
        connect(runner, &CProcedureRunner::Failed, this, [] { ShowMessageBox(QStringLiteral("Error!")); });
    }
    // Does nothing while another procedure holds the lock; no message is shown then.
    runner->Run(handle);
}

#pragma once
// The fields of one built page by control id, as the core's handlers reach
// them. Control ids repeat across pages, never within one.

#include "console_core/field_access.h"

#include <QHash>

#include <string>
#include <string_view>

class QWidget;

// A field is a line edit, or a plain text edit for the listings of several lines.
class PageFields : public FieldAccess {
public:
    void Add(int id, QWidget* field) { m_fields.insert(id, field); }
    QWidget* Field(int id) const { return m_fields.value(id); }

    std::string Text(int id) const override;
    void SetText(int id, std::string_view text) override;

private:
    QHash<int, QWidget*> m_fields;
};

// The wait cursor for the life of a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

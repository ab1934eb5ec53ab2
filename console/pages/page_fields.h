#pragma once
// The fields of one page by control id, read and written with the page's
// conversions. Control ids repeat across pages, never within one.

#include <QHash>
#include <QString>

#include <cstdint>

class QWidget;

// A field is a line edit, or a plain text edit for the listings of several lines.
class PageFields {
public:
    void Add(int id, QWidget* field) { m_fields.insert(id, field); }
    QWidget* Field(int id) const { return m_fields.value(id); }

    QString Text(int id) const;
    int32_t Int(int id) const;
    bool Bcc(int id) const;
    double Real(int id) const;
    intptr_t Handle(int id) const;

    void SetText(int id, const QString& text) const;
    // Signed decimal of the 32 bits, as a dialog shows an integer.
    void SetInt(int id, int32_t value) const;
    void SetHandle(int id, intptr_t handle) const;

private:
    QHash<int, QWidget*> m_fields;
};

// The wait cursor for the life of a scope: from before a row's fields are read
// until after its results are written, also when the call fails.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

#pragma once
// In-memory dialog templates (DLGTEMPLATE with DLGITEMTEMPLATE items), so that
// pages and small dialogs are made from the shared tables, in dialog units.

#include <windows.h>

#include <string>
#include <vector>

class DialogTemplate {
public:
    // A dialog with DS_SETFONT in the given face and point size.
    DialogTemplate(DWORD style, int width, int height, const std::wstring& caption, const std::wstring& font,
                   WORD pointSize);

    // One control of a predefined class (L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX", ...) or a registered one.
    void Add(const std::wstring& className, const std::wstring& text, int id, DWORD style, int x, int y, int width,
             int height, DWORD exStyle = 0);

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void AddString(const std::wstring& text);
    void AlignToDword();

    std::vector<WORD> m_words;
    std::size_t m_countAt;
};

// The font every page and dialog of the console uses.
inline constexpr wchar_t kDialogFont[] = L"MS Sans Serif";
inline constexpr WORD kDialogPointSize = 8;

/*
 * Builds a dialog template as a growing array of 16-bit words: the constructor writes the header
 * and the font, and each Add appends a control and raises the count in the header. Take the
 * pointer from Get() after the last Add, since growth can move the words.
 */
#include "dialog_template.h"

DialogTemplate::DialogTemplate(DWORD style, int width, int height, const std::wstring& caption,
                               const std::wstring& font, WORD pointSize) {
    style |= DS_SETFONT;
    const DWORD exStyle = 0;
    m_words = {LOWORD(style), HIWORD(style), LOWORD(exStyle), HIWORD(exStyle), 0 /* count */, 0, 0,
               static_cast<WORD>(width), static_cast<WORD>(height), 0 /* no menu */, 0 /* default class */};
    // The count follows the two words each of style and extended style, so it sits at index 4.
    m_countAt = 4;
    AddString(caption);
    m_words.push_back(pointSize);
    AddString(font);
}

void DialogTemplate::AddString(const std::wstring& text) {
    m_words.insert(m_words.end(), text.begin(), text.end());
    m_words.push_back(0);
}

void DialogTemplate::AlignToDword() {
    // Windows expects each item on a 4-byte boundary, which is an even number of words.
    if (m_words.size() % 2) {
        m_words.push_back(0);
    }
}

void DialogTemplate::Add(const std::wstring& className, const std::wstring& text, int id, DWORD style, int x, int y,
                         int width, int height, DWORD exStyle) {
    AlignToDword();
    m_words.insert(m_words.end(), {LOWORD(style), HIWORD(style), LOWORD(exStyle), HIWORD(exStyle),
                                   static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(width),
                                   static_cast<WORD>(height), static_cast<WORD>(id)});
    AddString(className);
    AddString(text);
    m_words.push_back(0);  // no creation data
    ++m_words[m_countAt];
}

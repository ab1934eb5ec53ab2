#pragma once
// The text of a Result window as lines, with the edits its view makes and one
// level of undo, as an edit control has. Lines hold no line ends; the text as a
// whole reads back with CR LF between lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TextPos {
    std::size_t line = 0;
    std::size_t column = 0;  // characters into the line
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

class TextBuffer {
public:
    TextBuffer() : m_lines(1) {}

    // Replaces everything; CR LF, LF and a lone CR all end a line. Clears the undo step.
    void SetText(std::string_view text);
    std::string Text() const;
    // Length of Text(), without building it.
    std::size_t TextLength() const;

    std::size_t LineCount() const { return m_lines.size(); }
    const std::string& Line(std::size_t index) const { return m_lines[index]; }
    // Widest line, in columns with tabs expanded.
    std::size_t MaxColumns() const { return m_maxColumns; }

    // Replaces [from, to) by text, which may hold line ends; returns the end of what went in.
    TextPos Replace(TextPos from, TextPos to, std::string_view text);
    std::string Range(TextPos from, TextPos to) const;

    bool CanUndo() const { return m_undo.valid; }
    // Takes back the last Replace; a second Undo puts it back. Returns where the caret goes.
    TextPos Undo();

    // Offsets into Text() and back, for selection messages.
    std::size_t Offset(TextPos pos) const;
    TextPos PosOf(std::size_t offset) const;
    TextPos Clamp(TextPos pos) const;
    TextPos End() const { return {m_lines.size() - 1, m_lines.back().size()}; }

    // Next match of what at or after (forward) or before (backward) start, within a line.
    bool Find(std::string_view what, TextPos start, bool forward, bool matchCase, TextPos& found) const;

private:
    TextPos ReplaceRaw(TextPos from, TextPos to, std::string_view text);
    void UpdateWidth();

    std::vector<std::string> m_lines;
    std::size_t m_maxColumns = 0;
    struct UndoStep {
        bool valid = false;
        TextPos from, to;     // what the edit put in
        std::string removed;  // what it took out
    } m_undo;
};

// Tabs expanded to stops every eight columns.
constexpr std::size_t kTabStop = 8;
std::size_t ColumnOf(std::string_view line, std::size_t index);
std::size_t IndexOfColumn(std::string_view line, std::size_t column);
std::string ExpandTabs(std::string_view line);

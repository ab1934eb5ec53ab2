/*
 * Stores text as a vector of lines without their ends and converts between three ways of naming a
 * place: line and character index, screen column with tabs expanded, and offset into the CR LF
 * text. Edits pass through Replace, which clamps and orders the positions, saves the text it
 * removes, lets ReplaceRaw splice the lines, and then records the undo step. The vector holds at
 * least one line at all times, which the code relies on wherever it takes the line count minus
 * one.
 */
#include "text_buffer.h"

#include <algorithm>
#include <cctype>

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
    // Starting with one line means empty text still gives one empty line, and a trailing line end
    // gives an empty last line: "a\n" becomes "a" and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

bool SameChar(char a, char b, bool matchCase) {
    return matchCase ? a == b
                     : std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Tries start positions from `from` to `last`, both included. Since 0 is also a valid position,
// the caller has to look at hit to tell a match from a failure.
std::size_t Search(std::string_view line, std::string_view what, std::size_t from, std::size_t last, bool forward,
                   bool matchCase, bool& hit) {
    hit = false;
    if (what.size() > line.size()) {
        return 0;
    }
    // The limit keeps line[at + k] within the line: with 10 characters and a search text of 3, the
    // last start is 7.
    const std::size_t maxStart = std::min(last, line.size() - what.size());
    auto matches = [&](std::size_t at) {
        for (std::size_t k = 0; k < what.size(); ++k) {
            if (!SameChar(line[at + k], what[k], matchCase)) {
                return false;
            }
        }
        return true;
    };
    if (forward) {
        for (std::size_t at = from; at <= maxStart; ++at) {
            if (matches(at)) {
                hit = true;
                return at;
            }
        }
    } else {
        // The test compares before it decrements, so `from` itself is still tried and the unsigned
        // counter ends the loop properly when `from` is 0.
        for (std::size_t at = maxStart + 1; at-- > from;) {
            if (matches(at)) {
                hit = true;
                return at;
            }
        }
    }
    return 0;
}

}  // namespace

std::size_t ColumnOf(std::string_view line, std::size_t index) {
    std::size_t column = 0;
    for (std::size_t i = 0; i < index && i < line.size(); ++i) {
        // A tab moves to the next multiple of eight even from a stop: column 3 goes to 8, and
        // column 8 goes to 16.
        column = line[i] == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
    }
    return column;
}

std::size_t IndexOfColumn(std::string_view line, std::size_t column) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // For a tab covering columns 0 to 8 the limit below is (0 + 8 + 1) / 2 = 4, so columns 0
        // to 3 give the tab's own index and 4 onwards the index after it.
        const std::size_t next = line[i] == '\t' ? (at / kTabStop + 1) * kTabStop : at + 1;
        // The nearer edge of the character wins.
        if (column < (at + next + 1) / 2) {
            return i;
        }
        at = next;
    }
    return line.size();
}

std::string ExpandTabs(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 16);
    for (char c : line) {
        if (c == '\t') {
            // The output holds one character per column, so its size is the current column; at
            // size 3 this adds 5 spaces.
            out.append(kTabStop - out.size() % kTabStop, ' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void TextBuffer::SetText(std::string_view text) {
    m_lines = SplitLines(text);
    m_undo = {};
    UpdateWidth();
}

std::string TextBuffer::Text() const {
    std::string text;
    text.reserve(TextLength());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i) {
            text += "\r\n";
        }
        text += m_lines[i];
    }
    return text;
}

std::size_t TextBuffer::TextLength() const {
    std::size_t length = 2 * (m_lines.size() - 1);
    for (const std::string& line : m_lines) {
        length += line.size();
    }
    return length;
}

void TextBuffer::UpdateWidth() {
    m_maxColumns = 0;
    for (const std::string& line : m_lines) {
        m_maxColumns = std::max(m_maxColumns, ColumnOf(line, line.size()));
    }
}

TextPos TextBuffer::Clamp(TextPos pos) const {
    pos.line = std::min(pos.line, m_lines.size() - 1);
    // The line has to be limited first, because the column's limit is the length of that line.
    pos.column = std::min(pos.column, m_lines[pos.line].size());
    return pos;
}

std::string TextBuffer::Range(TextPos from, TextPos to) const {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) {
        std::swap(from, to);
    }
    if (from.line == to.line) {
        return m_lines[from.line].substr(from.column, to.column - from.column);
    }
    std::string out = m_lines[from.line].substr(from.column);
    for (std::size_t l = from.line + 1; l < to.line; ++l) {
        out += "\r\n";
        out += m_lines[l];
    }
    out += "\r\n";
    out += m_lines[to.line].substr(0, to.column);
    return out;
}

TextPos TextBuffer::ReplaceRaw(TextPos from, TextPos to, std::string_view text) {
    // Expects clamped positions in order. Head and tail are copied out before the erase below
    // destroys the lines they come from.
    const std::string head = m_lines[from.line].substr(0, from.column);
    const std::string tail = m_lines[to.line].substr(to.column);
    std::vector<std::string> middle = SplitLines(text);
    // Worked out before head and tail are joined on, as the last line's size would then include
    // the tail. Replacing "bc" in "abcd" by "XY" ends at column 2 + 1 = 3; text with a line end in
    // it ends at the length of its own last piece.
    TextPos end{from.line + middle.size() - 1, middle.back().size() + (middle.size() == 1 ? head.size() : 0)};
    middle.front().insert(0, head);
    middle.back() += tail;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(from.line),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(to.line) + 1);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(from.line), middle.begin(), middle.end());
    // Widths only grow on an edit; a shrink shows as spare scroll room, which is harmless.
    for (std::size_t l = from.line; l <= end.line; ++l) {
        m_maxColumns = std::max(m_maxColumns, ColumnOf(m_lines[l], m_lines[l].size()));
    }
    return end;
}

TextPos TextBuffer::Replace(TextPos from, TextPos to, std::string_view text) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) {
        std::swap(from, to);
    }
    // Read before the splice, while the old text is still there.
    std::string removed = Range(from, to);
    const TextPos end = ReplaceRaw(from, to, text);
    m_undo = {true, from, end, std::move(removed)};
    return end;
}

TextPos TextBuffer::Undo() {
    if (!m_undo.valid) {
        return {};
    }
    // Replace records the reverse edit as the new undo step, which is how a second Undo redoes.
    // The copy keeps the removed text apart from that overwriting.
    const UndoStep step = m_undo;
    return Replace(step.from, step.to, step.removed);
}

std::size_t TextBuffer::Offset(TextPos pos) const {
    pos = Clamp(pos);
    std::size_t offset = 0;
    for (std::size_t l = 0; l < pos.line; ++l) {
        offset += m_lines[l].size() + 2;
    }
    return offset + pos.column;
}

TextPos TextBuffer::PosOf(std::size_t offset) const {
    for (std::size_t l = 0; l < m_lines.size(); ++l) {
        if (offset <= m_lines[l].size()) {
            return {l, offset};
        }
        // An offset between CR and LF belongs to the line's end.
        offset -= std::min(offset, m_lines[l].size() + 2);
        if (l + 1 == m_lines.size()) {
            break;
        }
    }
    return End();
}

bool TextBuffer::Find(std::string_view what, TextPos start, bool forward, bool matchCase, TextPos& found) const {
    if (what.empty()) {
        return false;
    }
    start = Clamp(start);
    const std::size_t count = m_lines.size();
    // Every line once, starting at the caret's and wrapping round, then the caret's line's other part.
    for (std::size_t step = 0; step <= count; ++step) {
        const std::size_t l = forward ? (start.line + step) % count : (start.line + count - step % count) % count;
        const std::string& line = m_lines[l];
        std::size_t from = 0, last = line.size();
        if (step == 0) {
            (forward ? from : last) = start.column;
            if (!forward) {
                // A backward match has to end at or before the start: from column 5, a text of 3
                // may begin at 2 at the latest. With too little room before the start, the search
                // moves on to the previous line.
                if (last < what.size()) {
                    continue;
                }
                last -= what.size();
            }
        } else if (step == count) {
            (forward ? last : from) = start.column;
        }
        bool hit = false;
        const std::size_t at = Search(line, what, from, last, forward, matchCase, hit);
        if (hit) {
            found = {l, at};
            return true;
        }
    }
    return false;
}

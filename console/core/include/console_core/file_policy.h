#pragma once
// Which files the console opens, and why it refuses one (in console/res's words). A face
// asks the system what the path is, checks that here before reading, reads
// at most ReadLimit() bytes and checks what it read, so that both faces
// refuse the same files with the same texts.

#include <cstdint>
#include <string>
#include <string_view>

// Far above any listing (99 999 points are about 3.3 MB), far below what would exhaust the memory.
inline constexpr std::uint64_t kLargestOpenableFile = 256ull << 20;

// A face reads this many bytes at most: one past the bound shows that a file grew since it was measured.
inline constexpr std::uint64_t ReadLimit() { return kLargestOpenableFile + 1; }

enum class PathKind { Regular, Folder, Other };  // Other: a device, a pipe, a socket

enum class FileRefusal {
    None,
    Folder,
    NotRegular,
    TooLarge,
    // A listing is text: a NUL byte shows the file is none, and a text field
    // would show only what comes before the first one.
    HoldsNul,
};

// Before reading: what the system says the path is and its size.
FileRefusal CheckBeforeRead(PathKind kind, std::uint64_t size);
// After reading at most ReadLimit() bytes.
FileRefusal CheckContents(std::string_view bytes);

// "it is a folder", "it is larger than 256 MiB", ...; empty for None.
std::string RefusalReason(FileRefusal refusal);

// The text of a file that cannot open, with %1 for its name and %2 for the reason (ASCII).
std::string CannotOpenPattern();

// "Cannot open the file NAME: REASON.", in the face's characters.
template <class Char>
std::basic_string<Char> CannotOpenText(std::basic_string_view<Char> name, std::basic_string_view<Char> reason) {
    const std::string pattern = CannotOpenPattern();
    std::basic_string<Char> text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text.append(pattern[++i] == '1' ? name : reason);
        } else {
            text += static_cast<Char>(pattern[i]);
        }
    }
    return text;
}

#pragma once
// Which files the console opens, and the words for one it refuses. A face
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

// "Cannot open the file NAME: REASON.", in the face's characters (the fixed words are ASCII).
template <class Char>
std::basic_string<Char> CannotOpenText(std::basic_string_view<Char> name, std::basic_string_view<Char> reason) {
    const auto ascii = [](std::string_view text) { return std::basic_string<Char>(text.begin(), text.end()); };
    std::basic_string<Char> text = ascii("Cannot open the file ");
    text.append(name);
    text += ascii(": ");
    text.append(reason);
    text += ascii(".");
    return text;
}

/*
 * Decides whether a file may be opened as text, first by its kind and size before a byte is read,
 * then by the bytes themselves, and puts a refusal into words.
 */
#include "console_core/file_policy.h"

FileRefusal CheckBeforeRead(PathKind kind, std::uint64_t size) {
    switch (kind) {
    case PathKind::Folder: return FileRefusal::Folder;
    // A device or a pipe may never end, and is no document.
    case PathKind::Other: return FileRefusal::NotRegular;
    case PathKind::Regular: break;
    }
    return size > kLargestOpenableFile ? FileRefusal::TooLarge : FileRefusal::None;
}

FileRefusal CheckContents(std::string_view bytes) {
    // The size counts again here, since a file can grow between the first check and the read.
    if (bytes.size() > kLargestOpenableFile) {
        return FileRefusal::TooLarge;
    }
    return bytes.find('\0') != std::string_view::npos ? FileRefusal::HoldsNul : FileRefusal::None;
}

std::string RefusalReason(FileRefusal refusal) {
    switch (refusal) {
    case FileRefusal::None: return {};
    case FileRefusal::Folder: return "it is a folder";
    case FileRefusal::NotRegular: return "it is not a regular file";
    // The shift by 20 divides by 1048576, which gives whole MiB.
    case FileRefusal::TooLarge: return "it is larger than " + std::to_string(kLargestOpenableFile >> 20) + " MiB";
    case FileRefusal::HoldsNul: return "it holds NUL bytes, so it is no text file";
    }
    return {};
}

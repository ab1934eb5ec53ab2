#include "console_core/file_policy.h"

#include "res/resources.h"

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
    if (bytes.size() > kLargestOpenableFile) {
        return FileRefusal::TooLarge;
    }
    return bytes.find('\0') != std::string_view::npos ? FileRefusal::HoldsNul : FileRefusal::None;
}

std::string RefusalReason(FileRefusal refusal) {
    switch (refusal) {
    case FileRefusal::None: return {};
    case FileRefusal::Folder: return res::fileText(res::FileText::IsFolder);
    case FileRefusal::NotRegular: return res::fileText(res::FileText::NotRegularFile);
    case FileRefusal::TooLarge: {
        std::string text = res::fileText(res::FileText::LargerThan);
        return text.replace(text.find("%1"), 2, std::to_string(kLargestOpenableFile >> 20));
    }
    case FileRefusal::HoldsNul: return res::fileText(res::FileText::HoldsNul);
    }
    return {};
}

std::string CannotOpenPattern() { return res::fileText(res::FileText::OpenFailed); }

// Which files the console opens, and the words for those it refuses.

#include "console_core/file_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the two stages that decide whether a file opens, first by path kind and size before
// reading, then by the bytes read, along with the wording of a refusal. The second stage checks
// the size again because a file can grow in between.
TEST(FilePolicy, RefusesWhatIsNoListingWithItsReason) {
    struct Case {
        FileRefusal refusal;
        const char* reason;
    };
    const Case checks[] = {
        {CheckBeforeRead(PathKind::Regular, 0), ""},
        {CheckBeforeRead(PathKind::Regular, kLargestOpenableFile), ""},
        {CheckBeforeRead(PathKind::Regular, kLargestOpenableFile + 1), "it is larger than 256 MiB"},
        {CheckBeforeRead(PathKind::Folder, 0), "it is a folder"},
        {CheckBeforeRead(PathKind::Other, 0), "it is not a regular file"},
        {CheckContents(""), ""},
        {CheckContents("Buffered data\r\n1,0.5\r\n"), ""},
        {CheckContents(std::string("text\0more", 9)), "it holds NUL bytes, so it is no text file"},
        {CheckContents(std::string(1, '\0')), "it holds NUL bytes, so it is no text file"},
    };
    for (const Case& c : checks) {
        EXPECT_EQ(RefusalReason(c.refusal), c.reason);
        // An empty reason and FileRefusal::None must go together, so no refusal lacks its words.
        EXPECT_EQ(c.refusal == FileRefusal::None, *c.reason == '\0') << c.reason;
    }
}

TEST(FilePolicy, AFileThatGrewPastTheBoundWhileReadIsRefused) {
    EXPECT_EQ(ReadLimit(), kLargestOpenableFile + 1);
    // Reading one byte past the bound is what makes growth visible: a buffer this long proves the
    // file is too large.
    const std::string grown(static_cast<size_t>(ReadLimit()), 'x');
    EXPECT_EQ(CheckContents(grown), FileRefusal::TooLarge);
    // Dropping one character through a view leaves exactly the largest size allowed, without a
    // second huge copy.
    EXPECT_EQ(CheckContents(std::string_view(grown).substr(1)), FileRefusal::None);
}

TEST(FilePolicy, TheMessageInEitherFacesCharacters) {
    EXPECT_EQ(CannotOpenText<char>("a.txt", "it is a folder"), "Cannot open the file a.txt: it is a folder.");
    EXPECT_EQ(CannotOpenText<wchar_t>(L"\u00e9\u4e00.txt", L"x"), L"Cannot open the file \u00e9\u4e00.txt: x.");
}

}  // namespace

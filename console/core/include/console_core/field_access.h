#pragma once
// How the core's handlers reach a page's fields: by control id, as texts.
//
// A face implements FieldAccess for each built page: Text() returns what the
// field holds (a field of several lines with "\r\n" between its lines, as an
// edit control holds it) and SetText() shows a text (a one-line field shows
// its start, as an edit control does when the text is too long for it).
// Texts are bytes, each char the character of the same code (Latin-1).
// The handlers ask for ids of their own page only; a face may treat any other
// id as a programming error.
//
// The typed readers and writers below use field_conversions.h, so every face
// reads "12abc" as 12 and a handle as a signed decimal, the same way.
// ShowListing() shows a listing and keeps it, with its points, for the
// field's "Displays Window." button (KeptListing).

#include "console_core/listing.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class FieldAccess {
public:
    virtual ~FieldAccess() = default;

    virtual std::string Text(int id) const = 0;
    virtual void SetText(int id, std::string_view text) = 0;

    int32_t Int(int id) const;
    bool Bcc(int id) const;
    double Real(int id) const;
    intptr_t Handle(int id) const;

    // Signed decimal of the 32 bits, as a dialog shows an integer.
    void SetInt(int id, int32_t value);
    void SetHandle(int id, intptr_t handle);

    // Shows listing->text with "\r\n" line ends and keeps the listing.
    void ShowListing(int id, ListingRef listing);
    // The listing last shown in the field; an empty one when none was shown there.
    ListingRef KeptListing(int id) const;

protected:
    FieldAccess() = default;
    FieldAccess(const FieldAccess&) = default;
    FieldAccess& operator=(const FieldAccess&) = default;

private:
    std::map<int, ListingRef> m_listings;
};

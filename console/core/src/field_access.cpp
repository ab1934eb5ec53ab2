/*
 * Gives dialog fields typed values by converting to and from their text, and keeps the listing
 * behind a field that shows one.
 */
#include "console_core/field_access.h"

#include "console_core/field_conversions.h"

#include <string>

int32_t FieldAccess::Int(int id) const { return ReadDialogInt(Text(id)); }
bool FieldAccess::Bcc(int id) const { return ReadBccFlag(Text(id)); }
double FieldAccess::Real(int id) const { return ReadReal(Text(id)); }
intptr_t FieldAccess::Handle(int id) const { return ReadHandleValue(Text(id)); }

void FieldAccess::SetInt(int id, int32_t value) { SetText(id, std::to_string(value)); }
void FieldAccess::SetHandle(int id, intptr_t handle) { SetText(id, HandleText(handle)); }

void FieldAccess::ShowListing(int id, ListingRef listing) {
    SetText(id, ShownListing(listing->text));
    // Moved only after its text has been used above; it replaces the listing kept before.
    m_listings[id] = std::move(listing);
}

ListingRef FieldAccess::KeptListing(int id) const {
    if (const auto kept = m_listings.find(id); kept != m_listings.end()) {
        return kept->second;
    }
    // A field that never showed a listing yields an empty one, not null.
    return std::make_shared<const Listing>();
}

#pragma once
// A face without a toolkit: every field of a page is a string in a map.

#include "console_core/field_access.h"
#include "console_core/page_table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class FakeFields : public FieldAccess {
public:
    explicit FakeFields(const PageTable& table) {
        for (const PageRow& row : table.rows) {
            for (const ControlEntry& control : row.controls) {
                if (control.kind != ControlKind::Button && control.kind != ControlKind::Group) {
                    texts[control.id];
                }
            }
        }
    }

    std::string Text(int id) const override { return texts.at(id); }
    void SetText(int id, std::string_view text) override { texts.at(id) = std::string(text); }

    std::map<int, std::string> texts;
};

// A face's Result window: what the last "Displays Window." opened.
struct OpenedResultWindow {
    std::string text;
    ListingRef listing;

    PageServices Services() {
        PageServices services;
        services.openResultWindow = [this](const std::string& shown, ListingRef kept) {
            text = shown;
            listing = std::move(kept);
        };
        return services;
    }
};

// Presses a button of the table: runs its handler on the fields.
inline bool Press(const PageTable& table, int button, FieldAccess& fields, const PageServices& services = {}) {
    for (const PageRow& row : table.rows) {
        for (const auto& [id, handler] : row.handlers) {
            if (id == button) {
                handler(fields, services);
                return true;
            }
        }
    }
    return false;
}

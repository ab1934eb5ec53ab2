#pragma once
// The core's texts are bytes, each the character of the same code; the
// widgets hold QStrings. These two cross between them.

#include <QString>

#include <string>
#include <string_view>

inline QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }

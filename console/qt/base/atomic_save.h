#pragma once
// Saves that either replace a file whole or leave it as it was, and tell the
// operator why they failed.

#include <QByteArray>
#include <QString>

// Writes bytes beside path and renames them over it. On failure shows a
// message box naming the file and the reason, and returns false.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes);

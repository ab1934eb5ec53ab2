/*
 * Asks where to save a listing's points and writes them there as CSV text; a cancelled dialog
 * gives an empty path, which returns false before anything is written.
 */
#include "results/points_csv.h"

#include "base/atomic_save.h"

#include <QCoreApplication>
#include <QFileDialog>


bool SavePointsAsCsv(const Listing& listing, QWidget* parent) {
    const QString path = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("CTextView", "Save points as CSV"), QString::fromLatin1(listing.title) + QStringLiteral(".csv"),
        QCoreApplication::translate("CTextView", "CSV Files (*.csv);;All Files (*)"));
    return !path.isEmpty() && SaveFileAtomically(path, QByteArray::fromStdString(PointsCsv(listing.points)));
}

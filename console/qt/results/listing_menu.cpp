/*
 * Adds plot and CSV entries to a text view's context menu, deciding afresh each time the menu is
 * about to show. The signal hands over the menu, the document supplies the points of the current
 * text, and a text without points gains nothing.
 */
#include "results/listing_menu.h"

#include "base/shell.h"
#include "results/points_csv.h"
#include "results/text_doc.h"
#include "results/text_view.h"

#include <QMenu>

#include <memory>

void AddListingPointEntries(CTextView* view, CShell& shell) {
    QObject::connect(view, &CTextView::ContextMenuAboutToShow, view, [view, &shell](QMenu* menu) {
        // The text as it is now, edits included; both entries work on these points.
        CTextDoc* document = view->GetDocument();
        if (!document) {
            return;
        }
        const ListingRef listing = document->PointsOf(view->GetWindowText());
        if (listing->points.empty()) {
            return;
        }
        menu->addSeparator();
        // The action holds the listing itself, so its points do not depend on what the document
        // keeps later.
        menu->addAction(CTextView::tr("Plot"), view, [listing, &shell] { shell.OpenPlotWindow(listing); })
            ->setObjectName(QStringLiteral("plot"));
        menu->addAction(CTextView::tr("Save points as CSV…"), view,
                        [listing, view] { SavePointsAsCsv(*listing, view); })
            ->setObjectName(QStringLiteral("csv"));
    });
}

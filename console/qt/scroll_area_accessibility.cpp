/*
 * Gives scroll areas an accessible interface whose children are the viewport, the scroll bars on
 * show and a visible corner widget. Qt calls the installed factory when it needs an interface for
 * an object. Count, lookup and index all use the same freshly built list, so they agree as long as
 * nothing is shown or hidden in between.
 */
#include "scroll_area_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class AccessibleScrollArea : public QAccessibleWidget {
public:
    explicit AccessibleScrollArea(QScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList children = Children();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) {
            return -1;
        }
        // The cast relies on the isWidgetType check above; a widget that is not in the list gives
        // -1.
        return static_cast<int>(Children().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QWidgetList Children() const {
        const auto* area = static_cast<const QScrollArea*>(widget());
        QWidgetList children;
        if (QWidget* viewport = area->viewport()) {
            children.append(viewport);
        }
        for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            if (bar && bar->isVisible()) {
                // The child listed is the container that holds the bar. Hidden bars take no place,
                // so a vertical bar alone has index 1, but 2 when the horizontal one shows too.
                children.append(bar->parentWidget());
            }
        }
        if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible()) {
            children.append(corner);
        }
        return children;
    }
};

QAccessibleInterface* ScrollAreaAccessibility(const QString& className, QObject* object) {
    // Qt tries an object's class names from the most derived upward, so subclasses of QScrollArea
    // arrive here as well. Null leaves the object to other factories.
    if (className == QLatin1String("QScrollArea")) {
        if (auto* area = qobject_cast<QScrollArea*>(object)) {
            return new AccessibleScrollArea(area);
        }
    }
    return nullptr;
}

}  // namespace

void InstallScrollAreaAccessibility() {
    // A static local is initialised once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(ScrollAreaAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

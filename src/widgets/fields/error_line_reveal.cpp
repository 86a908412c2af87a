#include "widgets/fields/error_line_reveal.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <limits>

namespace zentavo {

namespace {
const char* const errorLineProperty = "kitErrorLine";
// Room kept above the field and below its message.
constexpr int revealMargin = 16;
const char* const revealPendingProperty = "kitErrorRevealPending";

QScrollArea* scrollAreaAround(QWidget* widget)
{
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

void revealFirst(QScrollArea* area)
{
    area->setProperty(revealPendingProperty, false);
    QWidget* content = area->widget();
    if (!content)
        return;
    QWidget* first = nullptr;
    int firstY = std::numeric_limits<int>::max();
    for (QWidget* line : content->findChildren<QWidget*>()) {
        if (!ErrorLineReveal::isErrorLine(line) || !line->isVisibleTo(content)
            || scrollAreaAround(line) != area)
            continue;
        const int y = line->mapTo(content, QPoint(0, 0)).y();
        if (y < firstY) {
            firstY = y;
            first = line;
        }
    }
    if (!first)
        return;
    if (QWidget* field = first->parentWidget(); field && field != content)
        area->ensureWidgetVisible(field, 0, revealMargin);
    area->ensureWidgetVisible(first, 0, revealMargin);
}
} // namespace

void ErrorLineReveal::mark(QWidget* line)
{
    if (line)
        line->setProperty(errorLineProperty, true);
}

bool ErrorLineReveal::isErrorLine(const QWidget* widget)
{
    return widget && widget->property(errorLineProperty).toBool();
}

void ErrorLineReveal::shown(QWidget* line)
{
    if (!line)
        return;
    mark(line);
    // The line may not be laid out (or in its form) yet: its place is known after this turn.
    const QPointer<QWidget> shownLine(line);
    QMetaObject::invokeMethod(
        line,
        [shownLine] {
            QScrollArea* area = scrollAreaAround(shownLine);
            if (!area || area->property(revealPendingProperty).toBool())
                return;
            area->setProperty(revealPendingProperty, true);
            const QPointer<QScrollArea> pending(area);
            // Every message of the turn has its place by now; one more turn lets the form's
            // layout settle around them.
            QMetaObject::invokeMethod(
                area,
                [pending] {
                    if (pending)
                        revealFirst(pending);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ErrorLineReveal::revealFirstIn(QWidget* root)
{
    if (!root)
        return;
    const QPointer<QWidget> form(root);
    // The form is built again on a later turn; its layout settles on the one after.
    QMetaObject::invokeMethod(
        root,
        [form] {
            QMetaObject::invokeMethod(
                form,
                [form] {
                    if (!form)
                        return;
                    for (QScrollArea* area : form->findChildren<QScrollArea*>())
                        revealFirst(area);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace zentavo

#include "widgets/theme/kit_scroll_style.h"

#include "widgets/theme/kit_palette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace zentavo {

namespace {

// The handle's opacity over a dark ground: visible, never brighter than the texts.
constexpr double onDarkHandleOpacity = 0.45;

// Gives each scroll bar the kit's look, unless an area around it styles its bars itself. A style sheet on the
// bar alone: an application style sheet would stop the palettes that screens set on a container from reaching
// the container's children.
class ScrollBarStyler : public QObject {
public:
    explicit ScrollBarStyler(QObject* parent)
        : QObject(parent)
    {
    }

    static constexpr const char* name = "kit_scroll_bar_styler";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Decided when the bar shows: a screen styles its area after making it, and the area
        // makes its bars at once.
        if (event->type() == QEvent::Show) {
            if (auto* bar = qobject_cast<QScrollBar*>(watched))
                style(bar);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char* styledProperty = "kitScrollBar";

    static void style(QScrollBar* bar)
    {
        const bool ours = bar->property(styledProperty).toBool();
        if (!ours && !bar->styleSheet().isEmpty())
            return;
        const bool wanted = !styledAround(bar);
        if (wanted == ours)
            return;
        bar->setProperty(styledProperty, wanted);
        bar->setStyleSheet(wanted ? KitScrollStyle::barRules(KitScrollStyle::lightHandle()) : QString());
    }

    static bool styledAround(const QWidget* bar)
    {
        for (const QWidget* w = bar->parentWidget(); w; w = w->parentWidget()) {
            if (w->styleSheet().contains(QLatin1String("QScrollBar")))
                return true;
        }
        return false;
    }
};

QString rgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace

QString KitScrollStyle::styleSheet(const QColor& ground, const QColor& handle)
{
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
               .arg(ground.alpha() == 0 ? QStringLiteral("transparent") : rgba(ground))
        + barRules(handle);
}

QString KitScrollStyle::barRules(const QColor& handle)
{
    return QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 2px; }"
        "QScrollBar:horizontal { height: 6px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
        "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(rgba(handle));
}

QColor KitScrollStyle::lightHandle()
{
    return QColor::fromRgba(KitPalette::scrollHandle);
}

QColor KitScrollStyle::onDarkHandle()
{
    return KitPalette::color(KitPalette::white, onDarkHandleOpacity);
}

void KitScrollStyle::apply(QAbstractScrollArea* area, const QColor& ground, const QColor& handle)
{
    area->setStyleSheet(styleSheet(ground, handle));
}

void KitScrollStyle::applyToApplication(QApplication* application)
{
    if (application->findChild<QObject*>(QLatin1String(ScrollBarStyler::name), Qt::FindDirectChildrenOnly))
        return;
    auto* styler = new ScrollBarStyler(application);
    styler->setObjectName(QLatin1String(ScrollBarStyler::name));
    application->installEventFilter(styler);
}

void KitScrollStyle::removeFromApplication(QApplication* application)
{
    delete application->findChild<QObject*>(QLatin1String(ScrollBarStyler::name), Qt::FindDirectChildrenOnly);
}

void KitScrollStyle::seeThrough(QScrollArea* area)
{
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* scrolled = area->widget())
        scrolled->setAutoFillBackground(false);
}

} // namespace zentavo

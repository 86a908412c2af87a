#include "widgets/theme/kit_scroll_style.h"

#include "widgets/theme/kit_palette.h"

#include <QAbstractScrollArea>
#include <QApplication>

namespace zentavo {

namespace {

// The handle's opacity over a dark ground: visible, never brighter than the texts.
constexpr double onDarkHandleOpacity = 0.45;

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
    const QString rules = barRules(lightHandle());
    if (!application->styleSheet().contains(rules))
        application->setStyleSheet(application->styleSheet() + rules);
}

} // namespace zentavo

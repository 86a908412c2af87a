/*
 * Builds the styled pieces that the report pages and the runner page are put together from, taking
 * every colour from KitPalette. The functions share no state: each call makes a new font, colour
 * or widget and passes the caller's parent on to the widget.
 */
#include "ui/automation/test_report_look.h"

#include "ui/automation/result_circle_indicator.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QLabel>

namespace zentavo {

QFont TestReportLook::monospace(double pixelSize)
{
    QFont font;
    font.setFamilies(
        { QStringLiteral("Courier New"), QStringLiteral("monospace"), QStringLiteral("Courier") });
    // With the hint, Qt looks for another fixed-width font when none of the named families is
    // installed.
    font.setStyleHint(QFont::Monospace);
    // Qt takes whole pixels here, so a fraction is cut off: 14.9 gives 14.
    font.setPixelSize(static_cast<int>(pixelSize));
    return font;
}

QColor TestReportLook::passed()
{
    return KitPalette::color(KitPalette::switchGreen);
}

QColor TestReportLook::failed()
{
    return KitPalette::color(KitPalette::errorRed);
}

QLabel* TestReportLook::statusIcon(bool ok, int size, QWidget* parent)
{
    QLabel* icon = MaterialIconFont::label(
        ok ? MaterialGlyph::checkCircle : MaterialGlyph::close, ok ? passed() : failed(), size, parent);
    // The object name carries the outcome, so a lookup by name can tell a passed icon from a
    // failed one.
    icon->setObjectName(
        ok ? QStringLiteral("tid_report_passed_icon") : QStringLiteral("tid_report_failed_icon"));
    return icon;
}

QFrame* TestReportLook::card(const QString& name, QWidget* parent)
{
    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, parent);
    card->setObjectName(name);
    // Keeps the content of a layout set on the card one pixel in from the edge, clear of the
    // border.
    card->setContentsMargins(1, 1, 1, 1);
    return card;
}

QWidget* TestReportLook::resultCircle(bool success, int passedCount, int total, QWidget* parent)
{
    QWidget* centre = nullptr;
    if (success) {
        centre = MaterialIconFont::label(MaterialGlyph::check, passed(), 120);
        centre->setObjectName(QStringLiteral("tid_report_all_passed"));
    } else {
        auto* counts = new QLabel;
        counts->setObjectName(QStringLiteral("tid_report_counts"));
        counts->setTextFormat(Qt::RichText);
        counts->setAlignment(Qt::AlignCenter);
        // Each arg() fills the lowest marker still left, so the calls must stay in the order
        // style, count, style, total. With 3 of 5 passed, a large "3" in the failure colour is
        // followed by a smaller, dark " / 5".
        counts->setText(QStringLiteral("<span style=\"%1\">%2</span><span style=\"%3\"> / %4</span>")
                            .arg(KitTextStyle::boldFace(32, failed()).css())
                            .arg(passedCount)
                            .arg(KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).css())
                            .arg(total));
        centre = counts;
    }
    // The cast keeps the share fractional: 3 of 4 gives 0.75, where whole-number division would
    // give 0. A run without steps gives 0.0 instead of dividing by zero.
    return new ResultCircleIndicator(total > 0 ? double(passedCount) / total : 0.0, centre, parent);
}

} // namespace zentavo

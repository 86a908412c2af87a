/*
 * Paints the day band and answers tooltip requests from one geometry: parts() turns the stored
 * layout into rectangles with texts, and both paintEvent and tooltipAt read it, so hover areas
 * follow what is painted. setBand replaces the stored state and schedules a repaint. Rectangles
 * are worked out anew at each use, so a resize needs no recalculation step. proportional() does
 * the mapping from minutes to pixels for bars, label columns, cells and the now mark.
 */
#include "ui/modes/day_band_widget.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/overlay/tool_tip_bubble.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {
constexpr int bandCells = 9;
constexpr int hourGap = 2;
constexpr int hoursHeight = 16;
constexpr int nowBarWidth = 4;
constexpr int layersSize = 22;
// Free width at each side of the band: 32 for the picture and 12 for the gap, 44 in all.
constexpr int inset = DayBandWidget::pictureWidth + DayBandWidget::pictureGap;

// Rectangles sharing `span` in proportion to the minutes, from its left end.
QList<QRect> proportional(const QList<int>& minutes, const QRect& span)
{
    qint64 total = 0;
    for (int m : minutes)
        total += std::max(0, m);
    QList<QRect> rects;
    qint64 before = 0;
    for (int m : minutes) {
        const int width = std::max(0, m);
        const int left = total > 0 ? int(span.left() + span.width() * before / total) : span.left();
        const int right
            = total > 0 ? int(span.left() + span.width() * (before + width) / total) : span.left();
        rects.append(QRect(left, span.top(), right - left, span.height()));
        before += width;
    }
    return rects;
}

QString bandText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text().toLower();
}

void paintLayers(QPainter& painter, const QRect& box, const QColor& colour, int count)
{
    MaterialIconFont::paint(painter, box, MaterialGlyph::layers, colour, box.height());
    // The count needs its own pen and font; saving and restoring keeps them from leaking into the
    // caller's drawing.
    painter.save();
    painter.setPen(KitPalette::color(KitPalette::white));
    painter.setFont(KitTextStyle::boldFace(9).font());
    painter.drawText(box, Qt::AlignCenter, QString::number(count));
    painter.restore();
}
} // namespace

DayBandWidget::DayBandWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("day_band"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void DayBandWidget::setBand(
    DayBandLayout layout, const QColor& colour, const Timestamp& now, const QDateTime& localNow)
{
    localNow_ = localNow;
    layout_ = std::move(layout);
    colour_ = colour;
    now_ = now;
    update();
}

QSize DayBandWidget::sizeHint() const
{
    return QSize(480, labelsHeight + bandHeight + hourGap + hoursHeight);
}

QSize DayBandWidget::minimumSizeHint() const
{
    // At this width the band itself keeps 180 pixels, so one pixel stands for 6 of its 1080
    // minutes.
    return QSize(2 * inset + 180, sizeHint().height());
}

QRect DayBandWidget::bandRect() const
{
    // A widget narrower than the two insets gets a band of width 0 rather than a negative one.
    return QRect(inset, labelsHeight, std::max(0, width() - 2 * inset), bandHeight);
}

QString DayBandWidget::friendlyTimeOfDay(qint64 seconds) const
{
    return TimeOfDayExtensions::toFriendlyTime(IntExtensions::secondsToTimeOfDay(seconds), now_);
}

QString DayBandWidget::groupTooltip(const QList<TimeSlot>& slotList) const
{
    QStringList lines;
    for (const TimeSlot& slot : slotList)
        lines.append(slot.toFriendlyString(now_));
    return lines.join(QLatin1Char('\n'));
}

QList<DayBandWidget::Part> DayBandWidget::parts() const
{
    QList<Part> found;
    const QRect band = bandRect();

    QList<int> barMinutes;
    for (const DayBandLayout::Piece& piece : layout_.bars)
        barMinutes.append(piece.minutes);
    const QList<QRect> barRects = proportional(barMinutes, band);
    for (int i = 0; i < layout_.bars.size(); ++i) {
        // Free pieces take part in the widths above but become no part, so they have neither a bar
        // nor a tooltip.
        if (const std::optional<TimeSlot>& slot = layout_.bars.at(i).slot)
            found.append(Part { PartKind::Bar, barRects.at(i), slot->toFriendlyString(now_) });
    }

    QList<int> groupMinutes;
    // Each group adds two entries, its gap and then its span, so the span of group i is at index 2
    // * i + 1. The trailing gap must be counted as well, or the last label would stretch to the
    // band's right edge.
    for (const DayBandLayout::Group& group : layout_.groups)
        groupMinutes << group.gapBefore << group.spanMinutes;
    if (!layout_.groups.isEmpty())
        groupMinutes << layout_.groupsTrailingGap;
    const QList<QRect> groupRects
        = proportional(groupMinutes, QRect(band.left(), 0, band.width(), labelsHeight));
    for (int i = 0; i < layout_.groups.size(); ++i)
        found.append(
            Part { PartKind::Group, groupRects.at(2 * i + 1), groupTooltip(layout_.groups.at(i).members) });

    if (!layout_.nightSlots.isEmpty()) {
        const QRect box(
            (pictureWidth - layersSize) / 2, labelsHeight - layersSize - 2, layersSize, layersSize);
        found.append(Part { PartKind::Night, box, groupTooltip(layout_.nightSlots) });
    }
    if (layout_.now) {
        const QList<QRect> around
            = proportional({ layout_.now->minutesBefore, layout_.now->minutesAfter }, band);
        // The mark sits where the two stretches meet. At 15:00 both are 540 minutes, which puts it
        // in the middle of the band.
        const int x = around.at(1).left();
        const QRect marker(x - nowBarWidth / 2, labelsHeight - 14, nowBarWidth, bandHeight + 14);
        // Widened by 12 pixels on each side, from 4 to 28, to make the thin mark easier to hover.
        // paintEvent takes the same 12 off again, so the two numbers must change together.
        found.append(Part {
            PartKind::Now, marker.adjusted(-12, 0, 12, 0), TZDateTimeExtensions::toFriendlyTime(localNow_) });
    }
    return found;
}

std::optional<QString> DayBandWidget::tooltipAt(const QPoint& point) const
{
    const QList<Part> all = parts();
    // Walks backwards because later parts are drawn on top: where the now mark crosses a bar, the
    // mark's text wins.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->rect.contains(point))
            return it->tooltip;
    }
    return std::nullopt;
}

bool DayBandWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QString> tip = tooltipAt(help->pos()))
            ToolTipBubble::show(this, help->globalPos(), *tip);
        else
            ToolTipBubble::hideIn(this);
        // Tooltip requests end here even when no part is hit, so the base class doesn't handle
        // them as well.
        return true;
    }
    return QWidget::event(event);
}

void DayBandWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect band = bandRect();
    // Falls back to the brand blue while no valid colour has been set.
    const QColor ink = colour_.isValid() ? colour_ : KitPalette::color(KitPalette::brandBlue);

    // The sun and the moon at the band's two ends.
    const QRect sun(0, band.top(), pictureWidth, bandHeight);
    const QRect moon(width() - pictureWidth, band.top(), pictureWidth, bandHeight);
    MaterialIconFont::paint(painter, sun, MaterialGlyph::wbSunny, KitPalette::color(KitPalette::amber), 28);
    MaterialIconFont::paint(painter, moon, MaterialGlyph::bedtime, KitPalette::color(KitPalette::navy), 26);

    // Nine two-hour cells at a tenth of the mode's colour.
    QColor cell = ink;
    cell.setAlphaF(0.1f);
    // The parentheses matter: they make nine equal weights, while braces would make a list of the
    // two numbers 9 and 1.
    const QList<QRect> cells = proportional(QList<int>(bandCells, 1), band);
    for (const QRect& rect : cells)
        painter.fillRect(rect.adjusted(0, 0, -1, 0), cell);

    QColor bar = ink;
    bar.setAlphaF(0.5f);
    for (const Part& part : parts()) {
        switch (part.kind) {
        case PartKind::Bar:
            painter.fillRect(part.rect, bar);
            break;
        case PartKind::Group:
            // Labels are drawn in a second pass below, once the bars and the mark are done.
            break;
        case PartKind::Night:
            paintLayers(painter, part.rect, ink, int(layout_.nightSlots.size()));
            break;
        case PartKind::Now: {
            const QColor blue = KitPalette::color(KitPalette::brandBlue);
            const QRect marker = part.rect.adjusted(12, 0, -12, 0);
            painter.fillRect(QRect(marker.left(), band.top(), nowBarWidth, bandHeight), blue);
            painter.setPen(blue);
            painter.setFont(KitTextStyle::boldFace(10).font());
            // The text box fills the 14 pixels by which the mark's rectangle rises above the band,
            // and is wider than the mark so that the word fits.
            painter.drawText(QRect(marker.center().x() - 60, marker.top(), 120, 14), Qt::AlignCenter,
                bandText("transaction_pages", "label_now"));
            break;
        }
        }
    }

    // The labels of the slot groups, directly above the band.
    const QFont small = KitTextStyle::regular(10).font();
    int index = 0;
    for (const Part& part : parts()) {
        if (part.kind != PartKind::Group)
            continue;
        // The index stays in step because parts() adds the group parts in the order of
        // layout_.groups.
        const DayBandLayout::Group& group = layout_.groups.at(index++);
        const int count = int(group.members.size());
        const QRect column = part.rect;
        painter.setPen(ink);
        painter.setFont(small);
        const int line = painter.fontMetrics().height();
        const QRect lowLine(column.left(), labelsHeight - line, column.width(), line);
        const QRect highLine(column.left(), labelsHeight - 2 * line, column.width(), line);
        const QString start = friendlyTimeOfDay(group.startSeconds);
        const QString end = friendlyTimeOfDay(group.endSeconds);
        // Three cases by span: under 120 minutes a badge with the slot count, since times would
        // hardly fit; at exactly 120 one centred text with both times; over that, such as
        // 07:00-10:00 with 180, the start at the left and the end at the right.
        if (group.spanMinutes < DayBandLayout::wideSpanMinutes) {
            const int size = std::min(layersSize, labelsHeight);
            paintLayers(
                painter, QRect(column.center().x() - size / 2, labelsHeight - size, size, size), ink, count);
            continue;
        }
        if (count > 1) {
            painter.drawText(highLine, Qt::AlignCenter,
                QString::number(count) + QLatin1Char(' ') + bandText("global", "access_times"));
        }
        if (group.spanMinutes > DayBandLayout::wideSpanMinutes) {
            painter.drawText(lowLine, Qt::AlignLeft | Qt::AlignVCenter, start);
            painter.drawText(lowLine, Qt::AlignRight | Qt::AlignVCenter, end);
        } else {
            painter.drawText(lowLine, Qt::AlignCenter, start + QLatin1Char('-') + end);
        }
    }

    // The hour labels of today under the band.
    const QDateTime today = localNow_;
    // The final 0 is the band's end at 24:00, because QTime accepts only hours 0 to 23.
    const QList<int> hours { 6, 9, 12, 15, 18, 21, 0 };
    painter.setPen(KitPalette::label());
    painter.setFont(small);
    const int top = band.bottom() + 1 + hourGap;
    const int left = pictureWidth;
    const int span = std::max(0, width() - 2 * pictureWidth);
    for (int i = 0; i < hours.size(); ++i) {
        const QDateTime at(today.date(), QTime(hours.at(i), 0), today.timeZone());
        const QString text = TZDateTimeExtensions::toFriendlyTime(at, false, false);
        // Seven labels enclose six equal steps of three hours, hence the division by one less than
        // their number. The outer labels are centred 32 pixels from the widget's edges, so their
        // 60 pixel boxes stay inside it.
        const int x = left + span * i / int(hours.size() - 1);
        painter.drawText(QRect(x - 30, top, 60, hoursHeight), Qt::AlignCenter, text);
    }
}

} // namespace zentavo

#include "moc_day_band_widget.cpp"

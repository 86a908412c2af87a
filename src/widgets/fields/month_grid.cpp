/*
 * Paints one month as a grid and turns mouse releases into month changes or signals. dayRect()
 * places the days for both painting and hit testing, so what is drawn and what reacts stay
 * together. A tapped day is announced through dayTapped or rangeChosen but not stored here, so its
 * mark appears once setSelectedDay() or setRange() is called. The chevrons change the shown month
 * directly. month_ is kept at the first of its month because the layout arithmetic starts from its
 * weekday.
 */
#include "widgets/fields/month_grid.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zentavo {

const QColor MonthGrid::accent = QColor::fromRgba(0xFF027CC8);

namespace {
QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}
} // namespace

MonthGrid::MonthGrid(QWidget* parent)
    : QWidget(parent)
    , month_(QDate(1970, 1, 1))
{
    setObjectName(QStringLiteral("month_grid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthGrid::setBounds(QDate first, QDate last)
{
    first_ = first;
    last_ = last;
    update();
}

// The number of week rows can differ between months, so the layout is told that the size hint may
// have changed, besides the repaint.
void MonthGrid::setShownMonth(QDate anyDayOfMonth)
{
    month_ = firstOfMonth(anyDayOfMonth);
    updateGeometry();
    update();
}

void MonthGrid::setCurrentDay(QDate day)
{
    current_ = day;
    update();
}

void MonthGrid::setSelectedDay(std::optional<QDate> day)
{
    selected_ = day;
    update();
}

void MonthGrid::setRange(bool rangeMode, std::optional<QDate> start, std::optional<QDate> end)
{
    rangeMode_ = rangeMode;
    rangeStart_ = start;
    rangeEnd_ = end;
    update();
}

void MonthGrid::setNamesLocale(const QLocale& locale)
{
    names_ = locale;
    update();
}

int MonthGrid::squareSide() const
{
    return std::min(maxSquare, width() / 7);
}

int MonthGrid::weeksShown() const
{
    // lead is the number of blank cells before day 1, and adding 6 rounds up to whole weeks. A
    // 31-day month starting on a Sunday gives (6 + 31 + 6) / 7 = 6 rows, a 28-day one starting on
    // a Monday (0 + 28 + 6) / 7 = 4.
    const int lead = month_.dayOfWeek() - 1;
    return (lead + month_.daysInMonth() + 6) / 7;
}

QSize MonthGrid::sizeHint() const
{
    return QSize(7 * 40, headerHeight + weekdayRowHeight + weeksShown() * rowHeight);
}

QSize MonthGrid::minimumSizeHint() const
{
    return QSize(7 * 10, sizeHint().height());
}

QRect MonthGrid::dayRect(QDate day) const
{
    if (firstOfMonth(day) != month_)
        return {};
    // At width 280 a cell is 40 wide and the square 30, so index 9 lands in column 2, row 1, at x
    // = 80 + 5 = 85 and y = 40 + 29 + 37 + 3 = 109.
    const int index = month_.dayOfWeek() - 1 + day.day() - 1;
    const int column = index % 7;
    const int row = index / 7;
    const double cellWidth = width() / 7.0;
    const int side = squareSide();
    const int x = static_cast<int>(column * cellWidth + (cellWidth - side) / 2);
    const int y = headerHeight + weekdayRowHeight + row * rowHeight + (rowHeight - side) / 2;
    return QRect(x, y, side, side);
}

QRect MonthGrid::previousRect() const
{
    return QRect(0, 0, 40, headerHeight);
}

QRect MonthGrid::nextRect() const
{
    return QRect(width() - 40, 0, 40, headerHeight);
}

bool MonthGrid::isSelectable(QDate day) const
{
    return day >= first_ && day <= last_;
}

bool MonthGrid::isMarked(QDate day) const
{
    if (rangeMode_)
        return (rangeStart_ && day == *rangeStart_) || (rangeEnd_ && day == *rangeEnd_);
    return selected_ && day == *selected_;
}

void MonthGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(14);
    p.setFont(bold);
    p.setPen(QColor::fromRgba(0xFF1F2A37));
    const QString title = names_.toString(month_, QStringLiteral("MMMM yyyy"));
    p.drawText(QRect(0, 0, width(), headerHeight), Qt::AlignCenter, title);
    p.setPen(QPen(accent, 2));
    const QRect prev = previousRect().adjusted(14, 13, -14, -13);
    p.drawPolyline(QPolygon({ QPoint(prev.right(), prev.top()), QPoint(prev.left(), prev.center().y()),
        QPoint(prev.right(), prev.bottom()) }));
    const QRect next = nextRect().adjusted(14, 13, -14, -13);
    p.drawPolyline(QPolygon({ QPoint(next.left(), next.top()), QPoint(next.right(), next.center().y()),
        QPoint(next.left(), next.bottom()) }));

    QFont normal = font();
    normal.setPixelSize(12);
    p.setFont(normal);
    const double cellWidth = width() / 7.0;
    const int side = squareSide();
    p.setPen(QColor::fromRgba(0xFF6B7280));
    for (int i = 0; i < 7; ++i) {
        const QRect square(static_cast<int>(i * cellWidth + (cellWidth - side) / 2),
            headerHeight + (weekdayRowHeight - side) / 2, side, side);
        p.drawText(square, Qt::AlignCenter, names_.dayName(i + 1, QLocale::NarrowFormat));
    }
    for (int d = 1; d <= month_.daysInMonth(); ++d) {
        const QDate day(month_.year(), month_.month(), d);
        const QRect r = dayRect(day);
        if (isMarked(day)) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(r);
            p.setPen(Qt::white);
        } else if (rangeMode_ && rangeStart_ && rangeEnd_ && day > *rangeStart_ && day < *rangeEnd_) {
            // The band spans the whole cell rather than the square, so neighbouring days join up;
            // the extra pixel makes up for the fraction the cast drops.
            p.fillRect(QRect(static_cast<int>(r.left() - (cellWidth - side) / 2), r.top(),
                           static_cast<int>(cellWidth) + 1, r.height()),
                QColor(0x02, 0x7C, 0xC8, 40));
            p.setPen(QColor::fromRgba(0xFF1F2A37));
        } else {
            if (day == current_) {
                p.setPen(QPen(accent, 1));
                // A marked day painted earlier leaves its accent brush in the painter, which would
                // otherwise fill this ring.
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(r.adjusted(1, 1, -1, -1));
            }
            p.setPen(isSelectable(day) ? QColor::fromRgba(0xFF1F2A37) : QColor::fromRgba(0xFFBDBDBD));
        }
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }
}

void MonthGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (previousRect().contains(at)) {
        setShownMonth(month_.addMonths(-1));
        return;
    }
    if (nextRect().contains(at)) {
        setShownMonth(month_.addMonths(1));
        return;
    }
    // Only the squares react; a release in the gap between two of them matches no day.
    for (int d = 1; d <= month_.daysInMonth(); ++d) {
        const QDate day(month_.year(), month_.month(), d);
        if (!dayRect(day).contains(at))
            continue;
        if (!isSelectable(day))
            return;
        // With a start on the 10th and no end, the 15th completes the range and the 10th itself
        // makes a one-day range. The 8th, or a tap once both ends are set, begins a new range
        // without an end.
        if (!rangeMode_) {
            Q_EMIT dayTapped(day);
        } else if (rangeStart_ && !rangeEnd_ && day >= *rangeStart_) {
            Q_EMIT rangeChosen(rangeStart_, day);
        } else {
            Q_EMIT rangeChosen(day, std::nullopt);
        }
        return;
    }
}

} // namespace zentavo

#include "moc_month_grid.cpp"

#include "widgets/table/table_header_title.h"

#include "widgets/theme/kit_palette.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int tableHeaderTitleFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

TableHeaderTitle::TableHeaderTitle(const QString& text, QWidget* parent)
    : PlainLabel(text, parent)
{
    setToolTip(text);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, KitPalette::color(KitPalette::darkText));
    setPalette(colours);
}

QFont TableHeaderTitle::fontAt(int pixelSize) const
{
    QFont shown = font();
    shown.setPixelSize(pixelSize);
    shown.setBold(true);
    return shown;
}

int TableHeaderTitle::longestWordWidth(int pixelSize) const
{
    // The header's layouts ask for every column's width at each measure: kept per size.
    if (const auto known = wordWidths_.constFind(pixelSize); known != wordWidths_.cend())
        return *known;
    const QFontMetrics metrics(fontAt(pixelSize));
    int widest = 0;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text().split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    wordWidths_.insert(pixelSize, widest);
    return widest;
}

int TableHeaderTitle::pixelSizeFor(int width) const
{
    int size = fullSize;
    while (size > smallestSize && longestWordWidth(size) > width)
        --size;
    return size;
}

QRect TableHeaderTitle::textRect(int width, int pixelSize) const
{
    const QFontMetrics metrics(fontAt(pixelSize));
    return metrics.boundingRect(
        QRect(0, 0, std::max(width, 1), QWIDGETSIZE_MAX / 2), tableHeaderTitleFlags, text());
}

QSize TableHeaderTitle::sizeHint() const
{
    const QFontMetrics metrics(fontAt(fullSize));
    return { metrics.horizontalAdvance(text()) + 1, metrics.height() };
}

QSize TableHeaderTitle::minimumSizeHint() const
{
    return { longestWordWidth(smallestSize), QFontMetrics(fontAt(smallestSize)).height() };
}

int TableHeaderTitle::heightForWidth(int width) const
{
    return textRect(width, pixelSizeFor(width)).height();
}

void TableHeaderTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fontAt(pixelSizeFor(width())));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), tableHeaderTitleFlags, text());
}

void TableHeaderTitle::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        wordWidths_.clear();
        updateGeometry();
    }
}

} // namespace zentavo

#include "moc_table_header_title.cpp"

/*
 * Measures and paints a header title whose font size depends on the width it gets. The layout asks
 * for word widths and heights, which are computed once and kept until the text or the font
 * changes. Painting picks its size with the same pixelSizeFor() as the height measure, so the text
 * drawn takes the space that was reserved.
 */
#include "widgets/table/table_header_title.h"

#include "widgets/theme/kit_palette.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace zentavo {

namespace {

// Shared by textRect() and paintEvent(): with different flags the text could wrap differently from
// how it was measured.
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

// A text change is noticed here by comparison, so each method that reads a kept measure must call
// this first, directly or through another. Font changes come through changeEvent().
void TableHeaderTitle::checkMeasures() const
{
    if (measuredText_ == text())
        return;
    forgetMeasures();
    measuredText_ = text();
}

void TableHeaderTitle::forgetMeasures() const
{
    measuredText_.clear();
    wordWidths_.clear();
    heights_.clear();
    sizeHint_.reset();
}

// A title without words gives 0, which fits any column.
int TableHeaderTitle::longestWordWidth(int pixelSize) const
{
    checkMeasures();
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

// If the longest word is 70 wide at size 14, 65 at 13 and 60 at 12, a width of 62 gives 12. The
// loop stops at the floor even when the word is still too wide.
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
    // The very tall rectangle leaves only the width to limit the text, so the result's height is
    // that of all wrapped lines.
    return metrics.boundingRect(
        QRect(0, 0, std::max(width, 1), QWIDGETSIZE_MAX / 2), tableHeaderTitleFlags, text());
}

QSize TableHeaderTitle::sizeHint() const
{
    checkMeasures();
    if (!sizeHint_) {
        const QFontMetrics metrics(fontAt(fullSize));
        // The width of the whole title on one line at full size, plus one spare pixel.
        sizeHint_ = QSize(metrics.horizontalAdvance(text()) + 1, metrics.height());
    }
    return *sizeHint_;
}

QSize TableHeaderTitle::minimumSizeHint() const
{
    return { longestWordWidth(smallestSize), QFontMetrics(fontAt(smallestSize)).height() };
}

int TableHeaderTitle::heightForWidth(int width) const
{
    checkMeasures();
    if (const auto known = heights_.constFind(width); known != heights_.cend())
        return *known;
    const int height = textRect(width, pixelSizeFor(width)).height();
    // A window dragged through many widths keeps only the latest.
    if (heights_.size() >= 64)
        heights_.clear();
    heights_.insert(width, height);
    return height;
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
        // The kept measures belong to the old font, and the layout must be told to ask for the new
        // ones.
        forgetMeasures();
        updateGeometry();
    }
}

} // namespace zentavo

#include "moc_table_header_title.cpp"

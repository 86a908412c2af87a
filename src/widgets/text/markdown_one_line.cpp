/*
 * Draws a text in a limited number of lines, reduced to plain text once at construction if it is
 * markdown. linesAt() does the wrapping and eliding, and both painting and heightForWidth() use
 * it, so the height asked for matches the lines drawn at that width.
 */
#include "widgets/text/markdown_one_line.h"

#include "foundation/markdown_html.h"
#include "widgets/state/testable_wrapper.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace zentavo {

QString MarkdownOneLine::plainText(const QString& markdown)
{
    return MarkdownHtml::stripTagsAndEntities(MarkdownHtml::inlineToHtml(markdown));
}

// plain_ is built from params_, not from the parameter, which has been moved from by then. This
// relies on params_ being declared before plain_.
MarkdownOneLine::MarkdownOneLine(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , plain_(params_.markdown ? plainText(params_.text) : params_.text)
{
    // linesAt() looks for the last line by equality with maxLines, so a limit of 0 would never be
    // met.
    params_.maxLines = std::max(1, params_.maxLines);
    setFont(params_.style.font());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TestableWrapper::wrapTestable(this, params_.id);
}

QStringList MarkdownOneLine::visibleLines() const
{
    return linesAt(width());
}

QStringList MarkdownOneLine::linesAt(int availableWidth) const
{
    const QFontMetrics metrics(font());
    const int width = std::max(1, availableWidth);
    // Line breaks of the text count like wrapped lines.
    QString flowing = plain_;
    // QTextLayout breaks a line at the separator character, not at '\n'. One character replaces
    // one, so positions stay the same.
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just its wrapped part, so
        // eliding adds "…" exactly when something is left over.
        if (lines.size() + 1 == params_.maxLines) {
            // A separator left in the rest would break the single line, so it becomes a space.
            const QString rest
                = flowing.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(flowing.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QSize MarkdownOneLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Counts the text's own breaks, not wrapping: three breaks make 4 lines, which a maxLines of 2
    // reduces to 2. The hinted width is that of the first line alone.
    const int lines
        = std::min(params_.maxLines, std::max(1, static_cast<int>(plain_.count(QLatin1Char('\n'))) + 1));
    return QSize(
        metrics.horizontalAdvance(plain_.section(QLatin1Char('\n'), 0, 0)), lines * metrics.lineSpacing());
}

bool MarkdownOneLine::hasHeightForWidth() const
{
    return true;
}

int MarkdownOneLine::heightForWidth(int width) const
{
    return static_cast<int>(linesAt(width).size()) * QFontMetrics(font()).lineSpacing();
}

QSize MarkdownOneLine::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).lineSpacing());
}

void MarkdownOneLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(params_.style.color);
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString& line : visibleLines()) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

} // namespace zentavo

#include "moc_markdown_one_line.cpp"

/*
 * Shows a text in at most a given number of lines while keeping the full text beside it. Setting
 * the text, resizing, and font or style changes all lead to fit(), which works out the cut form
 * for the present width and puts it in the base label. Size questions are answered from the full
 * text, not the shown one, so an earlier cut cannot influence the next layout.
 */
#include "widgets/text/clamped_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace zentavo {

namespace {

// The lines `text` takes at `width`, each as its start and length.
QList<QPair<int, int>> wrappedLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QPair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line's length is known only after its width is set, and the next createLine() starts
        // where this line ends.
        line.setLineWidth(std::max(1, width));
        lines.append({ line.textStart(), line.textLength() });
    }
    layout.endLayout();
    return lines;
}

} // namespace

ClampedLabel::ClampedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(parent)
    , maxLines_(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The label takes whatever width its layout gives and answers with a height for it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFullText(text);
}

QString ClampedLabel::clamped(const QString& text, const QFont& font, int width, int maxLines)
{
    const QList<QPair<int, int>> lines = wrappedLines(text, font, width);
    // The text comes back unchanged when it fits; fit() and isClamped() detect a cut by comparing
    // with the full text.
    if (lines.size() <= maxLines)
        return text;
    // With maxLines 2 and lines starting at 0, 12 and 25, the first 12 characters are kept and the
    // end line is made from character 12 onwards.
    const QPair<int, int> last = lines.at(maxLines - 1);
    const QString kept = text.left(last.first).trimmed();
    // The last shown line takes the rest of the text, cut to the width with "…".
    const QString tail = QFontMetrics(font).elidedText(
        text.mid(last.first).simplified() + QStringLiteral(" …"), Qt::ElideRight, std::max(1, width));
    // The added " …" guarantees a mark even if the rest fits once its line breaks are collapsed.
    // Its space is then dropped: "one two …" becomes "one two…".
    const QString endLine = tail.endsWith(QStringLiteral(" …")) && tail.size() > 2
        ? tail.left(tail.size() - 2) + QStringLiteral("…")
        : tail;
    return kept.isEmpty() ? endLine : kept + QLatin1Char('\n') + endLine;
}

void ClampedLabel::setFullText(const QString& text)
{
    fullText_ = text;
    fit();
    updateGeometry();
}

int ClampedLabel::linesFor(int width) const
{
    const int room = std::max(1, width - contentsMargins().left() - contentsMargins().right() - 2 * margin());
    return std::clamp(static_cast<int>(wrappedLines(fullText_, font(), room).size()), 1, maxLines_);
}

int ClampedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // With a line spacing of 16, margins of 2 above and below and no label margin, a text of five
    // lines clamped to 2 gives 32 + 4 = 36.
    return linesFor(width) * QFontMetrics(font()).lineSpacing() + margins.top() + margins.bottom()
        + 2 * margin();
}

QSize ClampedLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).lineSpacing());
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int width = metrics.horizontalAdvance(fullText_) + margins.left() + margins.right() + 2 * margin();
    return QSize(width, heightForWidth(width));
}

void ClampedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ClampedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void ClampedLabel::fit()
{
    const int room = contentsRect().width() - 2 * margin();
    // Before the label has any room the whole text is set; the resize that brings a width then
    // cuts it.
    const QString shown = room > 0 ? clamped(fullText_, font(), room, maxLines_) : fullText_;
    // QLabel::setText() asks for a new layout, so setting an equal text on each resize would cause
    // needless rounds.
    if (shown != text())
        QLabel::setText(shown);
    // A tooltip guesses at rich text: the name goes in escaped, as a paragraph.
    setToolTip(shown == fullText_ ? QString() : Qt::convertFromPlainText(fullText_, Qt::WhiteSpaceNormal));
}

} // namespace zentavo

#include "moc_clamped_label.cpp"

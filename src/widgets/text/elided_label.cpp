/*
 * Shows one line of text, shortened to the present width, and keeps the full text to shorten from
 * again. Setting the text, resizing, and font or style changes all pass through fit().
 */
#include "widgets/text/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>

#include <algorithm>

namespace zentavo {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    fullText_ = text;
    fit();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    // The width is measured on the full text. Measured on the shown one, it would shrink with each
    // cut and the label would not ask for its room back.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return QSize(metrics.horizontalAdvance(fullText_) + margins.left() + margins.right() + 2 * margin(),
        QLabel::sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // Both can change the width of the glyphs, and so where the cut falls.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void ElidedLabel::fit()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = QFontMetrics(font()).elidedText(fullText_, Qt::ElideRight, std::max(0, room));
    if (shown != text())
        QLabel::setText(shown);
    // A tooltip guesses at rich text: the name goes in escaped, as a paragraph.
    setToolTip(shown == fullText_ ? QString() : Qt::convertFromPlainText(fullText_, Qt::WhiteSpaceNoWrap));
}

} // namespace zentavo

#include "moc_elided_label.cpp"

/*
 * Fixes the text format to plain in both constructors, before any text is set, so tags stay
 * visible characters.
 */
#include "widgets/text/plain_label.h"

namespace zentavo {

PlainLabel::PlainLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

} // namespace zentavo

#include "moc_plain_label.cpp"

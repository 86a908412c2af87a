/*
 * Shows its text literally, applies the style only when one is given, and registers itself under
 * the id last.
 */
#include "widgets/text/text_t.h"

#include "widgets/state/testable_wrapper.h"

namespace zentavo {

TextT::TextT(
    const std::optional<QString>& id, const QString& text, std::optional<KitTextStyle> style, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    if (style)
        style->applyTo(this);
    TestableWrapper::wrapTestable(this, id);
}

} // namespace zentavo

#include "moc_text_t.cpp"

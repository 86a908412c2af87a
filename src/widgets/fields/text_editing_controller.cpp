/*
 * Holds a text and a range; setText and setSelection both go through setValue, so clamping and
 * signals are handled in one place.
 */
#include "widgets/fields/text_editing_controller.h"

#include <algorithm>

namespace zentavo {

TextEditingController::TextEditingController(QString text, QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
{
}

void TextEditingController::setText(const QString& text)
{
    const int end = static_cast<int>(text.size());
    setValue(text, end, end);
}

void TextEditingController::setSelection(int start, int end)
{
    setValue(text_, start, end);
}

void TextEditingController::setValue(const QString& text, int selectionStart, int selectionEnd)
{
    const auto clampPosition = [&text](int position) {
        // A negative position becomes -1 and one past the end becomes the length: 9 in a text of 5
        // gives 5.
        return position < 0 ? -1 : std::min(position, static_cast<int>(text.size()));
    };
    const bool textChanges = text != text_;
    const int start = clampPosition(selectionStart);
    const int end = clampPosition(selectionEnd);
    const bool selectionChanges = start != start_ || end != end_;
    text_ = text;
    start_ = start;
    end_ = end;
    if (textChanges)
        Q_EMIT textChanged(text_);
    // Sent after textChanged, even when the range stayed the same, so that a bound editor can put
    // its cursor back once its text was replaced.
    if (selectionChanges || textChanges)
        Q_EMIT selectionChanged();
}

} // namespace zentavo

#include "moc_text_editing_controller.cpp"

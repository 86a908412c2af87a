/*
 * Sets up a label once, in its constructor, from the given parameters: text, fill, size limits,
 * then a style sheet that holds colours, corners and padding.
 */
#include "widgets/badges/status_badge.h"

#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/kit_text_style.h"

#include <algorithm>

namespace zentavo {

StatusBadge::StatusBadge(Params params, QWidget* parent)
    : QLabel(params.text, parent)
{
    // Keeps text that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    fill_ = params.bgColor.value_or([&] {
        QColor c = params.color;
        c.setAlphaF(0.1f);
        return c;
    }());
    // The tooltip takes the full text, which the label itself may lose when it is elided below.
    setToolTip(params.text);
    setWordWrap(params.maxLines > 1);
    setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(font());
    // With maxLines at 0 the height has no cap, and neither wrapping nor eliding applies.
    if (params.maxLines > 0)
        setMaximumHeight(metrics.lineSpacing() * params.maxLines + params.contentInsets.top()
            + params.contentInsets.bottom());
    if (params.width)
        setFixedWidth(*params.width);
    // A corner wider than half the height draws as a pill (a style sheet would drop it).
    const double half = (metrics.height() + params.contentInsets.top() + params.contentInsets.bottom()) / 2.0;
    // With a font height of 15 and insets of 4 and 4, half is 11.5: the default radius of 8 stays,
    // while 100 becomes 11.5.
    const double radius
        = params.shape == Shape::circle ? sizeHint().height() / 2.0 : std::min(params.borderRadius, half);
    // The insets follow the CSS order top, right, bottom, left, unlike QMargins, which starts at
    // the left.
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: %4px %5px %6px "
                       "%7px; %8 }")
            .arg(params.color.name(QColor::HexArgb), fill_.name(QColor::HexArgb))
            .arg(radius)
            .arg(params.contentInsets.top())
            .arg(params.contentInsets.right())
            .arg(params.contentInsets.bottom())
            .arg(params.contentInsets.left())
            .arg(KitTextStyle::boldFace(12).css()));
    if (params.maxLines == 1)
        setText(metrics.elidedText(params.text, Qt::ElideRight, params.width.value_or(QWIDGETSIZE_MAX)));
    TestableWrapper::wrapTestable(this, params.id);
}

} // namespace zentavo

#include "moc_status_badge.cpp"

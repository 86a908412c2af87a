#include "widgets/buttons/flat_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace zentavo {

namespace {

// What a borderless tool button under a style sheet adds around its icon and text.
constexpr int sheetRoom = 3;

} // namespace

FlatToolButton::FlatToolButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

// The icon and the text as QToolButton lays them out (a space's width on each side of the
// text, 4 px between the text and the icon), without the style's panel around them.
QSize FlatToolButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    int width = 0;
    int height = 0;
    if (option.toolButtonStyle != Qt::ToolButtonTextOnly) {
        width = option.iconSize.width();
        height = option.iconSize.height();
    }
    if (option.toolButtonStyle != Qt::ToolButtonIconOnly) {
        const QFontMetrics metrics = fontMetrics();
        QSize textSize = metrics.size(Qt::TextShowMnemonic, text());
        textSize.setWidth(textSize.width() + metrics.horizontalAdvance(u' ') * 2);
        if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
            height += 4 + textSize.height();
            width = std::max(width, textSize.width());
        } else if (option.toolButtonStyle == Qt::ToolButtonTextBesideIcon) {
            width += 4 + textSize.width();
            height = std::max(height, textSize.height());
        } else {
            width = textSize.width();
            height = textSize.height();
        }
    }
    return QSize(width + sheetRoom, height + sheetRoom);
}

QSize FlatToolButton::minimumSizeHint() const
{
    return sizeHint();
}

void FlatToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = rect();
    // Pressed or hovered, the label stays where it is: there is no panel to sink.
    option.state
        &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_On);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

} // namespace zentavo

#include "moc_flat_tool_button.cpp"

/*
 * Settles the background colour first, then writes it with the text colour into one style sheet.
 * The constructor does all the work, so the stored background always matches what the sheet was
 * built from.
 */
#include "widgets/text/warning_label.h"

namespace zentavo {

WarningLabel::WarningLabel(const QString& text, const QColor& color, std::optional<QColor> bgColor,
    Qt::Alignment textAlign, const std::optional<QString>& id, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    if (bgColor) {
        background_ = *bgColor;
    } else {
        background_ = color;
        background_.setAlphaF(0.1f);
    }
    setWordWrap(true);
    setAlignment(textAlign);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // HexArgb writes alpha first, the order Qt reads, so opaque red becomes #ffff0000; the
    // background's channels go in as integers from 0 to 255.
    setStyleSheet(QStringLiteral("QLabel{color:%1;background:rgba(%2,%3,%4,%5);border-radius:8px;padding:8px;"
                                 "font-weight:bold;font-size:14px;}")
                      .arg(color.name(QColor::HexArgb))
                      .arg(background_.red())
                      .arg(background_.green())
                      .arg(background_.blue())
                      .arg(background_.alpha()));
    if (id)
        setObjectName(*id);
}

} // namespace zentavo

#include "moc_warning_label.cpp"

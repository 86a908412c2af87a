/*
 * Assembles a rounded chip from an optional count, an optional icon and a label, and makes the
 * whole of it tappable. The constructor derives fill and border from the parameters through tint()
 * and borderColour(), lays out the row and hands it to an InkWellT, whose tap signal is passed on.
 * The chip's own fill is opaque, and the hover tint is painted by the InkWellT between that fill
 * and the content.
 */
#include "widgets/buttons/numbered_outlined_button_new.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zentavo {

namespace {
const QColor chipDarkText = QColor::fromRgba(0xFF1F2A37);

// The count in white on a 20 px circle of the chip's colour.
class ChipCountCircle : public QLabel {
public:
    ChipCountCircle(int count, const QColor& colour, QWidget* parent)
        : QLabel(QString::number(count), parent)
        , colour_(colour)
    {
        setObjectName(QStringLiteral("numbered_button_count"));
        setFixedSize(20, 20);
        setAlignment(Qt::AlignCenter);
        KitTextStyle::boldFace(12, Qt::white).applyTo(this);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(QRectF(rect()));
        // The label's own painting opens another painter on this widget, so this one must be
        // finished first. Drawing the circle before that call also keeps the number on top of it.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor colour_;
};
} // namespace

NumberedOutlinedButtonNew::NumberedOutlinedButtonNew(Params params, QWidget* parent)
    : RoundedBox(Qt::white, std::nullopt, 50, parent)
    , params_(std::move(params))
{
    // The white layer under the chip shows through its tint.
    const QColor over = tint();
    const double a = over.alphaF();
    // Blends the tint over white into one opaque colour, each channel being 1 - a + a * c. With a
    // = 0.1 a channel of 0.5 becomes 0.95; with a = 0, when not selected, the result is plain
    // white.
    setFill(QColor::fromRgbF(static_cast<float>(1 - a + a * over.redF()),
        static_cast<float>(1 - a + a * over.greenF()), static_cast<float>(1 - a + a * over.blueF())));
    setBorder(borderColour());
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    // Tests whether a count was given, not its value, so a count of 0 still shows a circle.
    if (params_.count) {
        count_ = new ChipCountCircle(*params_.count, params_.color, content);
        row->addWidget(count_, 0, Qt::AlignVCenter);
        row->addSpacing(4);
    }
    if (params_.icon) {
        // The chip takes over the caller's icon widget, which is destroyed with the content.
        params_.icon->setParent(content);
        row->addWidget(params_.icon, 0, Qt::AlignVCenter);
        row->addSpacing(4);
    }
    // A label on its own gets 4 px more at each end, 8 + 4 = 12 in all, so that the text keeps
    // clear of the round ends.
    const bool padded = !params_.count && !params_.icon;
    if (padded)
        row->addSpacing(4);
    label_ = new PlainLabel(params_.text, content);
    label_->setObjectName(QStringLiteral("numbered_button_label"));
    KitTextStyle::boldFace(16, params_.textColor.value_or(chipDarkText)).applyTo(label_);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    if (padded)
        row->addSpacing(4);

    well_ = new InkWellT(content, params_.onTap, std::nullopt, this);
    connect(well_, &InkWellT::tapped, this, &NumberedOutlinedButtonNew::tapped);
    // Larger than any real chip needs: InkWellT cuts it down to half the shorter side when it
    // paints the tint.
    well_->setBorderRadius(999);
    std::optional<QColor> hover = params_.hoverColor;
    if (!hover) {
        QColor tint = params_.textColor.value_or(QColor(0, 0, 0));
        // Without a hover colour from the caller, the tint is the given text colour at 10 %, or
        // black at 4 % if there is none.
        tint.setAlphaF(params_.textColor ? 0.1f : 0.04f);
        hover = tint;
    }
    well_->setHoverColor(hover);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(well_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor NumberedOutlinedButtonNew::borderColour() const
{
    return params_.selected ? params_.color : QColor::fromRgba(0xFFE5E7EB);
}

QColor NumberedOutlinedButtonNew::tint() const
{
    // Zero alpha makes the blend in the constructor come out white.
    if (!params_.selected)
        return QColor(Qt::transparent);
    QColor tint = params_.color;
    tint.setAlphaF(0.1f);
    return tint;
}

} // namespace zentavo

#include "moc_numbered_outlined_button_new.cpp"

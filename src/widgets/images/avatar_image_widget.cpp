#include "widgets/images/avatar_image_widget.h"

#include "widgets/images/circular_cached_network_avatar.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"

#include <QPainter>

namespace zentavo {

namespace {

// The frames' insets as parts of the size: the outer padding and the first card's margin,
// then the inner padding.
constexpr double outerInset = 0.08 + 0.044;
constexpr double innerInset = 0.023;

} // namespace

AvatarImageWidget::AvatarImageWidget(double size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
{
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    const double inset = (outerInset + innerInset) * size;
    QFont font = Theme::boldFont(size / 3.87);
    font.setWeight(QFont::Normal);
    avatar_ = new CircularCachedNetworkAvatar(
        CircularCachedNetworkAvatar::Params {
            .bgColor = QColor::fromRgba(KitPalette::darkBlue),
            .radius = size / 2 - inset,
            .font = font,
        },
        this);
    avatar_->move(qRound(inset), qRound(inset));
}

QSize AvatarImageWidget::sizeHint() const
{
    return QSize(qCeil(size_), qCeil(size_));
}

void AvatarImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(KitPalette::darkBlue));
    p.drawEllipse(QRectF(0, 0, size_, size_));
    const double inset = outerInset * size_;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(inset, inset, size_ - 2 * inset, size_ - 2 * inset));
}

} // namespace zentavo

#include "moc_avatar_image_widget.cpp"

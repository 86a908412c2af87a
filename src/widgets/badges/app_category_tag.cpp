/*
 * Lays out a symbol and a count in a row and paints the pill behind them by hand. The constructor
 * settles both colours and the fill once; paintEvent() then just reads the fill.
 */
#include "widgets/badges/app_category_tag.h"

#include "model/os_image.h"
#include "widgets/images/image_u.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {
constexpr int appCategorySymbolHeight = 16;
}

AppCategoryTag::AppCategoryTag(PlatformEnum platform, int count, std::optional<QColor> color,
    std::optional<QColor> bgColor, QWidget* parent, std::optional<QString> symbolAsset)
    : QFrame(parent)
    , foreground_(color.value_or(QColor(Qt::white)))
{
    if (bgColor)
        fill_ = *bgColor;
    else if (color) {
        // Copies the text colour and replaces its alpha, so a colour that was already translucent
        // also ends at 10 %.
        fill_ = *color;
        fill_.setAlphaF(0.1f);
    } else
        fill_ = QColor(Qt::transparent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);
    // A given asset wins over the platform's own; the else branch runs when neither exists.
    if (const std::optional<QString> asset = symbolAsset ? symbolAsset : OsImage::assetFor(platform)) {
        symbol_ = ImageU::asset(*asset,
            { .color = foreground_, .height = appCategorySymbolHeight, .width = appCategorySymbolHeight },
            this);
        symbol_->setFixedSize(appCategorySymbolHeight, appCategorySymbolHeight);
    } else {
        symbol_ = new QWidget(this);
        symbol_->setFixedSize(0, 0);
    }
    symbol_->setObjectName(QStringLiteral("app_category_tag_symbol"));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    count_ = new PlainLabel(QString::number(count), this);
    count_->setObjectName(QStringLiteral("app_category_tag_count"));
    KitTextStyle::boldFace(16, foreground_).applyTo(count_);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppCategoryTag::paintEvent(QPaintEvent*)
{
    // A fully transparent fill has nothing to draw.
    if (fill_.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // Half the height gives round ends, 14 for a tag 28 high; the cap of 100 matters from a height
    // of 200 up.
    const double radius = std::min(100.0, height() / 2.0);
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(pill, fill_);
}

} // namespace zentavo

#include "moc_app_category_tag.cpp"

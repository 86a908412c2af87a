#include "ui/setup_device/usage_type_card.h"

#include "widgets/images/image_u.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr double cardRadius = 16;
constexpr double borderWidth = 1.5;
constexpr double pictureOpacity = 0.33;
constexpr double unchosenOpacity = 0.6;
constexpr int pictureSize = 110;

} // namespace

QColor UsageTypeCard::colourOf(DeviceUsageType type)
{
    const Theme::Accents accents = baseTheme().accents();
    switch (type) {
    case DeviceUsageType::ONLY_PARENT:
        return accents.blue;
    case DeviceUsageType::ONLY_CHILD:
        return accents.orange;
    case DeviceUsageType::MIXED:
        return accents.purple;
    }
    return accents.blue;
}

QString UsageTypeCard::pictureOf(DeviceUsageType type)
{
    switch (type) {
    case DeviceUsageType::ONLY_PARENT:
        return QStringLiteral("assets/svgs/setup_device/parent_only_img.svg");
    case DeviceUsageType::ONLY_CHILD:
        return QStringLiteral("assets/svgs/setup_device/child_only_img.svg");
    case DeviceUsageType::MIXED:
        return QStringLiteral("assets/svgs/setup_device/both_img.svg");
    }
    return QString();
}

UsageTypeCard::UsageTypeCard(DeviceUsageType type, QWidget* parent)
    : QWidget(parent)
    , type_(type)
{
    setObjectName(QStringLiteral("usage_card_") + valueName(type));
    const Theme theme = baseTheme();
    QPalette ink;
    ink.setColor(QPalette::WindowText, colourOf(type));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    auto* titleLabel = new PlainLabel(zentavo::title(type));
    titleLabel->setFont(theme.font(Theme::TextRole::titleLarge));
    titleLabel->setPalette(ink);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto* subtitleLabel = new PlainLabel(zentavo::subtitle(type));
    subtitleLabel->setFont(theme.font(Theme::TextRole::titleSmall));
    subtitleLabel->setPalette(ink);
    subtitleLabel->setWordWrap(true);
    column->addWidget(subtitleLabel);
    column->addSpacing(6);
    auto* description = new MarkdownText(MarkdownText::Params {
        .text = zentavo::extras(type),
        .styleSheet = QStringLiteral("color: %1; font-family: '%2'; font-size: 13px;")
                          .arg(theme.colorScheme().onSurface.name(), ScriptFaces::regular()),
    });
    column->addWidget(description);
    column->addStretch();
    // A tap anywhere on the card is the carousel's, which chooses the card.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setLook(Look::open);
}

void UsageTypeCard::setLook(Look look)
{
    look_ = look;
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())
        ->setOpacity(look == Look::passedOver ? unchosenOpacity : 1.0);
}

void UsageTypeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box
        = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    p.setPen(QPen(colourOf(type_), borderWidth));
    p.setBrush(baseTheme().colorScheme().surface);
    p.drawRoundedRect(box, cardRadius, cardRadius);
    const QPixmap picture = ImageU::pixmap(pictureOf(type_), ImageOptions { .height = pictureSize });
    if (picture.isNull())
        return;
    p.setOpacity(pictureOpacity);
    p.setClipRect(box.adjusted(2, 2, -2, -2));
    p.drawPixmap(QPointF(width() - picture.width() / picture.devicePixelRatio() - 12,
                     height() - picture.height() / picture.devicePixelRatio() - 8),
        picture);
}

} // namespace zentavo

#include "moc_usage_type_card.cpp"

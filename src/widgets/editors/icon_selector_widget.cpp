#include "widgets/editors/icon_selector_widget.h"

#include "foundation/loc_key.h"
#include "widgets/editors/editor_sheet.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr double previewSide = 100;
constexpr double badgeRadius = 16;

} // namespace

IconSelectorWidget::IconSelectorWidget(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    if (params_.viewType == IconSelectorViewType::INLINE) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        selector_ = new IconSelectorOverlay(params_);
        layout->addWidget(selector_);
        return;
    }
    setObjectName(QStringLiteral("tid_icon_selector"));
    setMinimumSize(int(previewSide), int(previewSide));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize IconSelectorWidget::sizeHint() const
{
    if (selector_)
        return QWidget::sizeHint();
    return QSize(int(previewSide), int(previewSide));
}

QRectF IconSelectorWidget::circleRect() const
{
    return QRectF((width() - previewSide) / 2, 0, previewSide, previewSide);
}

QRectF IconSelectorWidget::badgeRect() const
{
    const QRectF circle = circleRect();
    return QRectF(circle.right() - 2 * badgeRadius, circle.bottom() - 2 * badgeRadius, 2 * badgeRadius,
        2 * badgeRadius);
}

void IconSelectorWidget::paintEvent(QPaintEvent*)
{
    if (selector_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    p.setPen(QPen(params_.borderColor.value_or(QColor(Qt::white)), 1));
    p.setBrush(params_.bgColor);
    p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    MaterialIconFont::paint(p, QRectF(circle.center().x() - 28, circle.center().y() - 28, 56, 56),
        char32_t(params_.icon), params_.iconColor.value_or(QColor(Qt::white)), 56);
    const QRectF badge = badgeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(KitPalette::badgeBlue));
    p.drawEllipse(badge);
    MaterialIconFont::paint(p, QRectF(badge.center().x() - 10, badge.center().y() - 10, 20, 20),
        MaterialGlyph::edit, Qt::white, 20);
}

void IconSelectorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (selector_ || event->button() != Qt::LeftButton)
        return;
    QPainterPath badge;
    badge.addEllipse(badgeRect());
    if (badge.contains(event->position()))
        openSelector();
}

void IconSelectorWidget::openSelector()
{
    Params sheetParams = params_;
    sheetParams.viewType = IconSelectorViewType::POPUP;
    auto* selector = new IconSelectorOverlay(sheetParams);
    auto* sheet = new EditorSheet(
        {
            .title = LocKey(QStringLiteral("edit_mode_image"), QStringLiteral("overlay_title")).text(),
            .closeId = QStringLiteral("tid_close_edit_mode_image_overlay"),
            .confirmKey = QStringLiteral("apply"),
            .sideInset = IconSelectorOverlay::sideInset,
            .footerPadding = 16,
            .titleScrolls = true,
            // The selector lives in the sheet, which is there while its button is pressed.
            .onConfirm = [selector] { return selector->apply(); },
        },
        selector);
    sheet->setObjectName(QStringLiteral("icon_selector_sheet"));
    QCoro::Task<std::optional<QVariant>> shown = WidgetExtension::showInModalBottomSheet(this, sheet);
    Q_UNUSED(shown);
}

} // namespace zentavo

#include "moc_icon_selector_widget.cpp"

#include "ui/account_tools/gallery_column_selector.h"

#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/kit_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int selectorIconSide = 22;

QPixmap selectorIcon(bool filled, bool crossed)
{
    QPixmap pixmap(selectorIconSide, selectorIconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = KitPalette::color(KitPalette::brandBlue);
    const QRectF square(2.5, 2.5, selectorIconSide - 5, selectorIconSide - 5);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(square, 3, 3);
    if (crossed) {
        painter.setPen(QPen(filled ? QColor(KitPalette::white) : colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF centre = square.center();
        const double arm = 3.5;
        painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    }
    return pixmap;
}

} // namespace

GalleryColumnSelector::GalleryColumnSelector(int columns, std::function<void(int)> onColumns, QWidget* parent)
    : RoundedBox(KitPalette::color(KitPalette::white, 0.8), std::nullopt, 10, parent)
    , columns_(columns)
    , onColumns_(std::move(onColumns))
{
    setObjectName(QStringLiteral("gallery_column_selector"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
    for (int k = 1; k <= icons; ++k) {
        auto* button = new QToolButton(this);
        TestableWrapper::wrapTestable(button, iconId(k));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(selectorIconSide, selectorIconSide));
        connect(button, &QToolButton::clicked, this, [this, k] {
            const int chosen = std::max(k, minimumColumns);
            setColumns(chosen);
            if (onColumns_)
                onColumns_(chosen);
        });
        row->addWidget(button);
        buttons_.append(button);
    }
    refresh();
}

QString GalleryColumnSelector::iconId(int k)
{
    return QStringLiteral("tid_gallery_columns_") + QString::number(k);
}

void GalleryColumnSelector::setColumns(int columns)
{
    columns_ = columns;
    refresh();
}

void GalleryColumnSelector::refresh()
{
    for (int k = 1; k <= buttons_.size(); ++k)
        buttons_.at(k - 1)->setIcon(QIcon(selectorIcon(k <= columns_, k <= minimumColumns)));
}

} // namespace zentavo

#include "moc_gallery_column_selector.cpp"

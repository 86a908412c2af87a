#include "app/placeholder_page.h"

#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

PlaceholderPage::PlaceholderPage(const QString& route, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , route_(route)
{
    setObjectName(route);
    // A quiet frame with the name of what comes here: it takes its place in the page
    // without looking like a part of the program.
    auto* routeLabel = new PlainLabel(detail.isEmpty() ? route : route + QStringLiteral("  ") + detail, this);
    routeLabel->setObjectName(QStringLiteral("routeName"));
    routeLabel->setAlignment(Qt::AlignCenter);
    routeLabel->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(routeLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addStretch();
    layout->addWidget(routeLabel);
    layout->addStretch();
}

void PlaceholderPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(KitPalette::color(KitPalette::border), 2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 12, 12);
}

} // namespace zentavo

#include "moc_placeholder_page.cpp"

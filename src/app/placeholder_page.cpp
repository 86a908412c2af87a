#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

PlaceholderPage::PlaceholderPage(const QString& route, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , route_(route)
{
    setObjectName(route);
    setAutoFillBackground(true);
    auto* name = new QLabel(QStringLiteral("Zentavo"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* routeLabel = new QLabel(detail.isEmpty() ? route : route + QStringLiteral("  ") + detail, this);
    routeLabel->setObjectName(QStringLiteral("routeName"));
    routeLabel->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(name);
    layout->addWidget(routeLabel);
    layout->addStretch();
}

} // namespace zentavo

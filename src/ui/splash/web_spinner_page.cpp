#include "ui/splash/web_spinner_page.h"

#include "widgets/images/image_u.h"
#include "widgets/waiting/spinner_widget.h"

#include <QVBoxLayout>

namespace zentavo {

WebSpinnerPage::WebSpinnerPage(QWidget* parent)
    : QWidget(parent)
    , spinner_(ImageU::mediumBlueSpinner(this))
{
    setObjectName(QStringLiteral("WebSpinnerPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
}

} // namespace zentavo

#include "moc_web_spinner_page.cpp"

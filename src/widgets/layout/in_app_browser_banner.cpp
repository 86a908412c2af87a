/*
 * Gives the child the whole area through a layout without margins or spacing; a null child leaves
 * that layout empty.
 */
#include "widgets/layout/in_app_browser_banner.h"

#include <QVBoxLayout>

namespace zentavo {

InAppBrowserBanner::InAppBrowserBanner(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_)
        layout->addWidget(child_);
}

} // namespace zentavo

#include "moc_in_app_browser_banner.cpp"

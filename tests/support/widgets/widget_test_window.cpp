/*
 * Builds a margin-free window around one page, puts an overlay host on it that is also the toast
 * host, and shows it. Clicks end in settle(), so their follow-up events have run on return.
 */
#include "support/widgets/widget_test_window.h"

#include "widgets/overlay/overlay_host.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

namespace zentavo::testing {

WidgetTestWindow::WidgetTestWindow(QSize size)
    : window_(std::make_unique<QWidget>())
    , page_(new QWidget)
{
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page_->setObjectName(QStringLiteral("page"));
    layout->addWidget(page_);
    window_->resize(size);
    host_ = new OverlayHost(window_.get());
    OverlayHost::setToastHost(host_);
    window_->show();
    QCoreApplication::processEvents();
}

WidgetTestWindow::~WidgetTestWindow()
{
    // The toast host is cleared first, so that it never points into the window being destroyed.
    OverlayHost::setToastHost(nullptr);
    window_.reset();
    settle();
}

void WidgetTestWindow::settle()
{
    // Handling an event can post another; three rounds catch such short chains.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void WidgetTestWindow::click(QWidget* widget, std::optional<QPoint> at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.value_or(widget->rect().center()));
    settle();
}

} // namespace zentavo::testing

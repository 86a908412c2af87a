/*
 * Builds a word-wrapped label for a message, lays it along the window's bottom edge as a toast and
 * takes it away after its time. The remembered host is only a default: the member overload passes
 * it to the static one, which does the work and gives up on a null host. The label owns its timer
 * object, and expiry detaches the label from its host before deleting it.
 */
#include "widgets/overlay/snack_bar_service.h"

#include "foundation/clock_source.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>

namespace zentavo {

namespace snack_bar_detail {
// Keeps a bar's timer for as long as the bar lives.
class SnackBarTimer : public QObject {
public:
    using QObject::QObject;
    TimerHandle handle;
};
} // namespace snack_bar_detail

void SnackBarService::setMessengerHost(OverlayHost* host)
{
    messengerHost_ = host;
}

QLabel* SnackBarService::showSnackBar(const SnackBar& bar) const
{
    return showSnackBar(messengerHost_.data(), bar);
}

QLabel* SnackBarService::showSnackBar(OverlayHost* host, const SnackBar& bar)
{
    if (!host)
        return nullptr;
    QWidget* window = host->window();
    auto* view = new PlainLabel(bar.text);
    view->setObjectName(QStringLiteral("snack_bar"));
    view->setWordWrap(true);
    view->setMargin(14);
    view->setAttribute(Qt::WA_StyledBackground);
    KitTextStyle::regular(14, bar.foreground).applyTo(view);
    view->setStyleSheet(QStringLiteral("#snack_bar{background:rgba(%1,%2,%3,%4);}")
                            .arg(bar.background.red())
                            .arg(bar.background.green())
                            .arg(bar.background.blue())
                            .arg(bar.background.alphaF(), 0, 'f', 3));
    host->add(view, OverlayHost::Layer::Toast);
    // Wrapped text needs a height that depends on the width. A bar 60 high in a window 800 high
    // starts at y = 740.
    const int height = view->heightForWidth(window->width());
    view->setGeometry(0, window->height() - height, window->width(), height);
    auto* timer = new snack_bar_detail::SnackBarTimer(view);
    timer->handle = ClockSource::singleShot(bar.durationMs, view, [view] {
        // The host is looked up at expiry, not captured, so the callback holds no pointer to it.
        if (OverlayHost* owner = OverlayHost::of(view))
            owner->remove(view);
        view->hide();
        view->deleteLater();
    });
    return view;
}

} // namespace zentavo

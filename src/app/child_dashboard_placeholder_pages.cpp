#include "app/child_dashboard_placeholder_pages.h"

#include "app/placeholder_page.h"
#include "foundation/loc_key.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLayout>
#include <QPushButton>

namespace zentavo {

namespace {

std::unique_ptr<QWidget> shown(const QString& view, const QString& given)
{
    auto page = std::make_unique<PlaceholderPage>(view, given);
    return page;
}

std::unique_ptr<QWidget> closable(const QString& view, const QString& given)
{
    std::unique_ptr<QWidget> page = shown(view, given);
    page->setMinimumSize(420, 240);
    // The page owns the button through Qt's parent link. The click handler uses the button as its
    // own context, so the captured pointer can't outlive it, and passes it to the popup code as
    // the widget to close from.
    auto* close
        = new QPushButton(LocKey(QStringLiteral("global"), QStringLiteral("close")).text(), page.get());
    close->setObjectName(QStringLiteral("tid_placeholder_close"));
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QPushButton::clicked, close, [close] { BlurredPopup::close(close); });
    // This relies on the placeholder page having installed a layout in its constructor.
    page->layout()->addWidget(close);
    page->layout()->setAlignment(close, Qt::AlignHCenter);
    return page;
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString activityName(const Activity& activity)
{
    return activity.instance().displayName();
}

} // namespace

ChildDashboardPages childDashboardPlaceholderPages()
{
    ChildDashboardPages pages;
    // The leading words are fixed text: an activity displayed as "Read" gives "approve true,
    // Read".
    pages.chooseBonusesView = [](const Activity& activity) {
        return closable(
            QStringLiteral("ChooseBonusesView"), QStringLiteral("approve true, ") + activityName(activity));
    };
    pages.mobilePreviewActivity = [](const Activity& activity) {
        return closable(
            QStringLiteral("MobilePreviewActivity"), activityName(activity) + QStringLiteral(", true"));
    };
    pages.createActivityChildStyleDialog = [](const QString& avatarId) {
        return closable(QStringLiteral("CreateActivityChildStyleDialog"), avatarId);
    };
    pages.childGoalsScreen = [](const QString& avatarId) {
        return shown(QStringLiteral("ChildGoalsScreenMobileWeb"), avatarId);
    };
    pages.childStyleCard
        = [](const QString& avatarId) { return shown(QStringLiteral("ChildStyleCard"), avatarId); };
    // An absent device id becomes an empty place, so the six values keep their positions: true,
    // "a1", no device, "a2", "d2" and false give "true, a1, , a2, d2, false".
    pages.switchProfileView = [](const MobileSwitchProfileArgs& args) {
        return closable(QStringLiteral("SwitchProfileView"),
            QStringList { flag(args.showClose), args.avatarId, args.deviceId.value_or(QString()),
                args.currentAvatarId, args.currentDeviceId, flag(args.viewOnly) }
                .join(QStringLiteral(", ")));
    };
    pages.switchUserView = [] { return closable(QStringLiteral("MobileSwitchUserView"), QString()); };
    return pages;
}

} // namespace zentavo

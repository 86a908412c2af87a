#include "ui/super_admin/super_admin_dashboard_view.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "ui/super_admin/accounts_view.h"
#include "ui/super_admin/super_admin_services.h"
#include "ui/super_admin/super_admin_side_bar.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/navigation/web_router.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The console's pages placed by their class names (the families table is the frame's own).
struct ConsolePage {
    const char* route;
    const char* view;
};
const ConsolePage consolePages[] = {
    { "/account_tools", "AccountToolsView" },
    { "/localisation", "LocalisationView" },
    { "/releases", "ReleasesView" },
    { "/testing", "TestingView" },
    { "/dev_tools", "DemoWidgetsList" },
    { "/quizzes_super", "QuizzesView" },
};

constexpr int consoleTopBarHeight = 32;

QString consoleNoteLabel(const char* key)
{
    return LocKey(QStringLiteral("update_available"), QString::fromLatin1(key)).text();
}

} // namespace

SuperAdminDashboardView::SuperAdminDashboardView(const SuperAdminServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("SuperAdminDashboardView"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    // Once the view is made: who may not be here is sent on before anything is read.
    QMetaObject::invokeMethod(
        this, [this] { redirectUnlessStaff(); }, Qt::QueuedConnection);
}

SuperAdminDashboardView::~SuperAdminDashboardView()
{
    dispose();
}

QString SuperAdminDashboardView::bodyFor(const std::optional<QString>& path)
{
    if (!path)
        return {};
    if (*path == accountsRoute)
        return accountsView;
    for (const ConsolePage& page : consolePages) {
        if (*path == QLatin1String(page.route))
            return QString::fromLatin1(page.view);
    }
    return {};
}

void SuperAdminDashboardView::redirectUnlessStaff()
{
    GlobalDataHolder& holder = s_.holder;
    const std::optional<QString>& account = holder.loggedAccountId().currentValue();
    if (!account || account->isEmpty()) {
        NavigationService::instance().replaceTo(DesktopRouter::authRoute);
        Q_EMIT sentAway(DesktopRouter::authRoute);
    }
    if (!holder.isSuperAdmin().currentValue().value_or(false)) {
        NavigationService::instance().replaceTo(WebRouter::initialRoute);
        Q_EMIT sentAway(WebRouter::initialRoute);
    }
}

QCoro::Task<void> SuperAdminDashboardView::postInit()
{
    pageListener_ = s_.holder.webPage().listen(this, [this](const std::optional<QString>& page) {
        // The path the frame was made for, and later ones while it is on top: the router
        // publishes the next page's path before it replaces this frame, or while a family's
        // console lies over it. (While the navigator takes the frame in, it is not yet on top.)
        if (pathTaken_ && !Navigator::isShown(this))
            return;
        pathTaken_ = true;
        updState([this, page] { page_ = page; });
    });
    co_return;
}

void SuperAdminDashboardView::dispose()
{
    s_.holder.webPage().removeListener(pageListener_);
    pageListener_ = {};
    BaseState::dispose();
}

void SuperAdminDashboardView::build()
{
    // Nothing of the console, and no read it starts, for anyone but staff.
    if (!initialised() || !isSuperAdmin()) {
        if (frame_) {
            root_->removeWidget(frame_);
            frame_->hide();
            frame_->deleteLater();
            frame_ = topBar_ = body_ = nullptr;
            sideBar_ = nullptr;
            delete buildNote_;
            buildNote_ = nullptr;
            shownPath_.reset();
            bodyName_.clear();
        }
        return;
    }
    if (!frame_)
        buildFrame();
    if (!body_ || shownPath_ != page_)
        showBody();
    placeBuildNote();
}

void SuperAdminDashboardView::buildFrame()
{
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("super_admin_frame"));
    auto* column = new QVBoxLayout(frame_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::unique_ptr<QWidget> bar = ScreenOpeners::shared().makeView(
        QStringLiteral("SuperAdminTopBar"), QVariantMap { { QStringLiteral("accountView"), false } });
    topBar_ = bar ? bar.release() : new QWidget;
    topBar_->setParent(frame_);
    topBar_->setFixedHeight(consoleTopBarHeight);
    column->addWidget(topBar_);
    column->addSpacing(gap);
    auto* row = new QWidget(frame_);
    row->setObjectName(QStringLiteral("super_admin_row"));
    row_ = new QHBoxLayout(row);
    row_->setSpacing(gap + 4);
    sideBar_ = new SuperAdminSideBar(s_.holder, row);
    row_->addWidget(sideBar_);
    column->addWidget(row, 1);

    buildNote_ = new QLabel(this);
    buildNote_->setObjectName(QStringLiteral("super_admin_build_note"));
    // Its values are the build's own; the labels are bold.
    buildNote_->setTextFormat(Qt::RichText);
    buildNote_->setText(buildNoteText());
    buildNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::darkText, 0.4)).applyTo(buildNote_);
    buildNote_->adjustSize();
    // The note stands in the margin under the pages, which grows to hold its two lines rather
    // than letting them run over a page's bottom edge.
    row_->setContentsMargins(
        sideMargin, 0, sideMargin, std::max(bottomMargin, buildNote_->height() + 2 * buildNoteGap));
    buildNote_->show();
    root_->addWidget(frame_);
    frame_->show();
}

QString SuperAdminDashboardView::buildNoteText() const
{
    const auto line = [](const QString& label, const QString& value) {
        return QStringLiteral("<b>%1</b> %2").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    };
    return line(consoleNoteLabel("build_type"), AppSharedPreferences::buildType()) + QStringLiteral("<br>")
        + line(consoleNoteLabel("version"), s_.preferences.appVersion());
}

void SuperAdminDashboardView::showBody()
{
    if (body_) {
        row_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    shownPath_ = page_;
    const QString name = bodyFor(page_);
    QWidget* made = nullptr;
    if (name == accountsView) {
        made = new AccountsView(s_);
    } else if (!name.isEmpty()) {
        for (const ConsolePage& page : consolePages) {
            if (name != QLatin1String(page.view))
                continue;
            // The tools read their first tab from the address, as a browser's fragment.
            const QString address
                = QStringLiteral("#") + NavigationService::instance().getCurrentRoute().value_or(*page_);
            made = ScreenOpeners::shared()
                       .makeView(QString::fromLatin1(page.view),
                           QVariantMap { { QStringLiteral("address"), address } })
                       .release();
        }
    }
    bodyName_ = made ? name : QString();
    body_ = made ? made : new QWidget;
    body_->setParent(row_->parentWidget());
    body_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row_->addWidget(body_, 1);
    body_->show();
}

void SuperAdminDashboardView::placeBuildNote()
{
    if (!buildNote_ || !frame_)
        return;
    buildNote_->adjustSize();
    // At the frame's bottom right, under the pages' panels.
    buildNote_->move(
        width() - buildNoteInset - buildNote_->width(), height() - buildNoteGap - buildNote_->height());
    buildNote_->raise();
}

void SuperAdminDashboardView::resizeEvent(QResizeEvent* event)
{
    BaseState::resizeEvent(event);
    placeBuildNote();
}

} // namespace zentavo

#include "moc_super_admin_dashboard_view.cpp"

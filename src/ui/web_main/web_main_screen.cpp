#include "ui/web_main/web_main_screen.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/sign_out_sequences.h"
#include "ui/web_main/web_main_services.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t webHomeGlyph = 0xe88a;
constexpr char32_t webLogoutGlyph = 0xe9ba;
constexpr char32_t webChevronLeftGlyph = 0xe5cb;
constexpr char32_t webChevronRightGlyph = 0xe5cc;
constexpr int webIconSize = 26;
constexpr int webLogoWidth = 190;
const QString webLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");

LocKey webKey(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key));
}

// The kit's icon button in white on the blue bar, with its faint round highlight under the
// pointer (a native raised panel would hide the white icon). The owner connects `clicked`.
QToolButton* webBarButton(char32_t glyph, const QString& tooltip, const QString& id, QWidget* parent)
{
    auto* button = new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(glyph, QColor(KitPalette::white), webIconSize),
            .onPressed = [] {},
            .iconSize = webIconSize,
            .id = id,
            .color = QColor(KitPalette::white),
        },
        parent);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    return button;
}

} // namespace

WebMainScreen::WebMainScreen(const WebMainServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("WebMainScreen"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    build();
}

WebMainScreen::~WebMainScreen()
{
    dispose();
}

QCoro::Task<void> WebMainScreen::postInit()
{
    sectionListener_ = services_.holder.desktopSection().listen(
        this, [this](const std::optional<GlobalDataHolder::DesktopSection>& s) { onPageChanged(s); });
    avatarListener_ = services_.holder.loggedAvatar().listen(this,
        [this](const std::optional<Avatar>& avatar) { updState([this, avatar] { avatar_ = avatar; }); });
    accountListener_ = services_.hub.streams().selectedAccount.listen(this,
        [this](const std::optional<Account>& account) { updState([this, account] { account_ = account; }); });
    co_return;
}

void WebMainScreen::dispose()
{
    services_.holder.desktopSection().removeListener(sectionListener_);
    services_.holder.loggedAvatar().removeListener(avatarListener_);
    services_.hub.streams().selectedAccount.removeListener(accountListener_);
    sectionListener_ = {};
    avatarListener_ = {};
    accountListener_ = {};
    BaseState::dispose();
}

void WebMainScreen::onPageChanged(const std::optional<GlobalDataHolder::DesktopSection>& section)
{
    if (!section)
        return;
    updState([this, section] { section_ = *section; });
}

int WebMainScreen::bodyHeight(int available) const
{
    return available - chromeHeight - (isSuperAdmin() ? superAdminBarHeight : 0);
}

void WebMainScreen::clear()
{
    if (content_) {
        root_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
    frame_ = nullptr;
    notice_ = nullptr;
    superAdminBar_ = nullptr;
    accountName_ = nullptr;
    body_ = nullptr;
    bodyRow_ = nullptr;
    menuPanel_ = nullptr;
    sideMenu_ = nullptr;
    menuToggle_ = nullptr;
    sectionScreen_ = nullptr;
    buildLabel_ = nullptr;
    sideMenuState_.reset();
    frameSuperAdmin_.reset();
    shownChoice_ = {};
}

void WebMainScreen::build()
{
    if (isWaiting()) {
        if (content_ && qobject_cast<WaitingScreen*>(content_))
            return;
        clear();
        content_ = new WaitingScreen(QStringLiteral("_WebMainScreenState"),
            QList<WaitingScreen::AwaitedValue> {
                WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), avatar_),
                WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_) },
            DesktopBackgroundType::SOLID_WHITE, nullptr, this);
        root_->addWidget(content_);
        return;
    }
    if (!avatar_->isAdmin()) {
        if (notice_)
            return;
        clear();
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("web_child_notice"));
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, QColor(KitPalette::white));
        page->setPalette(palette);
        auto* layout = new QVBoxLayout(page);
        notice_ = new PlainLabel(childNotice, page);
        notice_->setAlignment(Qt::AlignCenter);
        notice_->setFont(Theme::regularFont(18));
        layout->addWidget(notice_);
        content_ = page;
        root_->addWidget(content_);
        return;
    }
    if (!frame_ || frameSuperAdmin_ != isSuperAdmin())
        buildFrame();
    refreshFrame();
}

void WebMainScreen::buildFrame()
{
    clear();
    frameSuperAdmin_ = isSuperAdmin();
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("web_parent_frame"));
    content_ = frame_;
    auto* column = new QVBoxLayout(frame_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isSuperAdmin()) {
        superAdminBar_ = services_.view ? services_
                                              .view(QStringLiteral("SuperAdminTopBar"),
                                                  DocumentMap { { QStringLiteral("accountView"), true } })
                                              .release()
                                        : new QWidget;
        superAdminBar_->setParent(frame_);
        superAdminBar_->setFixedHeight(superAdminBarHeight);
        column->addWidget(superAdminBar_);
    }

    auto* centre = new QWidget(frame_);
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(centre);
    inner->setMaximumWidth(contentWidth);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, gap, 0, 0);
    innerColumn->setSpacing(gap);

    auto* bar = new QFrame(inner);
    bar->setObjectName(QStringLiteral("web_top_bar"));
    bar->setFixedHeight(topBarHeight);
    PaintedGround::under(bar, QColor(KitPalette::brandBlue), 16);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(gap, 0, gap, 0);
    barRow->setSpacing(gap);
    QToolButton* home = webBarButton(webHomeGlyph, {}, QStringLiteral("tid_home"), bar);
    connect(home, &QToolButton::clicked, this, [] { NavigationService::instance().navigateToDashboard(); });
    barRow->addWidget(home);
    // The logo leads home too, with the same faint highlight under the pointer.
    auto* logoImage = new PlainLabel(bar);
    logoImage->setPixmap(
        ImageU::pixmap(webLogo, ImageOptions { .color = QColor(KitPalette::white), .width = webLogoWidth }));
    logoImage->setContentsMargins(4, 4, 4, 4);
    auto* logo = new InkWellT(
        logoImage, [] { NavigationService::instance().navigateToDashboard(); }, QStringLiteral("tid_logo"),
        bar);
    logo->setHoverColor(KitPalette::withAlpha(KitPalette::white, 0.1));
    logo->setBorderRadius(8);
    logo->setCursor(Qt::PointingHandCursor);
    barRow->addWidget(logo);
    auto* divider = new QFrame(bar);
    divider->setFixedSize(1, 40);
    PaintedGround::under(divider, KitPalette::withAlpha(KitPalette::white, 0.5), 0);
    barRow->addWidget(divider);
    accountName_ = new PlainLabel(bar);
    accountName_->setObjectName(QStringLiteral("tid_account_name"));
    accountName_->setFont(Theme::boldFont(18));
    QPalette white = accountName_->palette();
    white.setColor(QPalette::WindowText, QColor(KitPalette::white));
    accountName_->setPalette(white);
    barRow->addWidget(accountName_);
    barRow->addStretch(1);
    QToolButton* logout = webBarButton(webLogoutGlyph, webKey("drawer_mobile", "menu_log_me_out").text(),
        QStringLiteral("tid_log_out"), bar);
    connect(logout, &QToolButton::clicked, this,
        [this] { static_cast<void>(services_.holder.signOut(SignOutOptions { .reason = logOutReason })); });
    barRow->addWidget(logout);
    innerColumn->addWidget(bar);

    body_ = new QWidget(inner);
    body_->setObjectName(QStringLiteral("web_body"));
    bodyRow_ = new QHBoxLayout(body_);
    bodyRow_->setContentsMargins(0, 0, 0, 0);
    bodyRow_->setSpacing(gap);
    menuPanel_ = new QWidget(body_);
    menuPanel_->setObjectName(QStringLiteral("side_menu_panel"));
    new QVBoxLayout(menuPanel_);
    menuPanel_->layout()->setContentsMargins(0, 0, 0, 0);
    menuToggle_ = new QToolButton(menuPanel_);
    menuToggle_->setObjectName(QStringLiteral("side_menu_toggle"));
    menuToggle_->setCursor(Qt::PointingHandCursor);
    menuToggle_->setFixedSize(28, 28);
    menuToggle_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(QColor(KitPalette::white).name(), QColor(KitPalette::border).name()));
    connect(menuToggle_, &QToolButton::clicked, this,
        [this] { updState([this] { menuCollapsed_ = !menuCollapsed_; }); });
    bodyRow_->addWidget(menuPanel_);
    innerColumn->addWidget(body_);
    innerColumn->addStretch(1);
    centreRow->addWidget(inner, 1);
    column->addWidget(centre, 1);

    // The build label floats over the frame's bottom right corner.
    QStringList lines;
    if (AppSharedPreferences::buildType() != QLatin1String("prod"))
        lines.append(QStringLiteral("<b>%1</b> %2")
                         .arg(webKey("update_available", "build_type").text().toHtmlEscaped(),
                             AppSharedPreferences::buildType().toHtmlEscaped()));
    lines.append(QStringLiteral("<b>%1</b> %2")
                     .arg(webKey("update_available", "version").text().toHtmlEscaped(),
                         services_.holder.preferences().appVersion().toHtmlEscaped()));
    buildLabel_ = new QLabel(lines.join(QStringLiteral("<br>")), frame_);
    buildLabel_->setObjectName(QStringLiteral("web_build_label"));
    buildLabel_->setTextFormat(Qt::RichText);
    buildLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    buildLabel_->setFont(mono);
    QPalette faint = buildLabel_->palette();
    faint.setColor(QPalette::WindowText, QColor(KitPalette::mutedGrey));
    buildLabel_->setPalette(faint);
    root_->addWidget(frame_);
    frame_->show();
}

void WebMainScreen::refreshFrame()
{
    accountName_->setText(account_->name());
    body_->setFixedHeight(std::max(0, bodyHeight(height())));
    refreshSideMenu();
    refreshSection();
    placeBuildLabel();
}

void WebMainScreen::refreshSideMenu()
{
    menuPanel_->setFixedWidth(menuCollapsed_ ? collapsedMenuWidth : menuWidth);
    menuToggle_->setIcon(MaterialIconFont::icon(
        menuCollapsed_ ? webChevronRightGlyph : webChevronLeftGlyph, KitPalette::label(), 18));
    const QStringList state { account_->id(), isSuperAdmin() ? QStringLiteral("1") : QStringLiteral("0"),
        menuCollapsed_ ? QStringLiteral("1") : QStringLiteral("0"), section_.first() };
    if (sideMenuState_ != state) {
        sideMenuState_ = state;
        if (sideMenu_) {
            menuPanel_->layout()->removeWidget(sideMenu_);
            sideMenu_->hide();
            sideMenu_->deleteLater();
        }
        sideMenu_ = services_.view ? services_
                                         .view(QStringLiteral("MobileParentSettingsView"),
                                             DocumentMap {
                                                 { QStringLiteral("accountId"), account_->id() },
                                                 { QStringLiteral("isSuperAdmin"), isSuperAdmin() },
                                                 { QStringLiteral("collapsed"), menuCollapsed_ },
                                                 { QStringLiteral("currentRoute"), section_.first() },
                                             })
                                         .release()
                                   : new QWidget;
        sideMenu_->setParent(menuPanel_);
        menuPanel_->layout()->addWidget(sideMenu_);
        sideMenu_->show();
    }
    menuToggle_->raise();
    menuToggle_->move(menuPanel_->width() - menuToggle_->width(), gap);
}

void WebMainScreen::refreshSection()
{
    const SectionSwitch::Choice choice
        = SectionSwitch::screenFor(section_.first(), section_.last(), std::nullopt);
    if (sectionScreen_ && choice == shownChoice_)
        return;
    shownChoice_ = choice;
    if (sectionScreen_) {
        bodyRow_->removeWidget(sectionScreen_);
        sectionScreen_->hide();
        sectionScreen_->deleteLater();
    }
    sectionScreen_ = services_.view ? services_.view(choice.screen, choice.arguments).release() : nullptr;
    if (!sectionScreen_)
        sectionScreen_ = new QWidget;
    sectionScreen_->setParent(body_);
    bodyRow_->addWidget(sectionScreen_, 1);
    sectionScreen_->show();
}

void WebMainScreen::placeBuildLabel()
{
    if (!buildLabel_ || !frame_)
        return;
    root_->activate();
    buildLabel_->adjustSize();
    buildLabel_->move(
        frame_->width() - buildLabel_->width() - gap, frame_->height() - buildLabel_->height() - gap);
    buildLabel_->raise();
}

void WebMainScreen::resizeEvent(QResizeEvent* event)
{
    BaseState::resizeEvent(event);
    if (body_)
        body_->setFixedHeight(std::max(0, bodyHeight(height())));
    placeBuildLabel();
}

} // namespace zentavo

#include "moc_web_main_screen.cpp"

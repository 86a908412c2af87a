/*
 * Lays out a narrow navigation column once, in the constructor, and afterwards only restyles it.
 * refresh() draws everything from two fields: collapsed_, taken from the holder's drawer state,
 * and page_, taken from its web page. Neither the toggle nor a tapped entry touches those fields:
 * the toggle writes a new map to the drawer state and an entry asks NavigationService for its
 * route, and the bar follows when its listeners are called. Both listeners last until the
 * destructor removes them.
 */
#include "ui/super_admin/super_admin_side_bar.h"

#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t sideBarPeopleGlyph = 0xe7fb;
constexpr char32_t sideBarChartGlyph = 0xe26a;
constexpr char32_t sideBarLanguageGlyph = 0xe894;
constexpr char32_t sideBarReleasesGlyph = 0xe031;
constexpr char32_t sideBarTestingGlyph = 0xe9b7;
constexpr char32_t sideBarDeveloperGlyph = 0xe1b0;
constexpr char32_t sideBarQuizGlyph = 0xf04c;
constexpr char32_t sideBarChevronLeftGlyph = 0xe5cb;
constexpr char32_t sideBarChevronRightGlyph = 0xe5cc;
constexpr int sideBarIconSize = 24;
constexpr int sideBarLogoHeight = 36;
// The narrowed bar leaves 96 - 2 * 12 = 72 pixels between its margins, so the logo is cut to this
// width to fit there.
constexpr int sideBarCutLogoWidth = 42;
constexpr int sideBarToggleSize = 28;
const QString sideBarLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");

QString sideBarText(const QString& key)
{
    return LocKey(SuperAdminSideBar::page, key).text();
}

} // namespace

const QList<SuperAdminSideBar::Entry>& SuperAdminSideBar::entries()
{
    // Built on the first call and shared from then on. The label key also ends the row's test id,
    // and the route is both the tap's target and what the shown page is compared with, so changing
    // either string changes more than the text.
    static const QList<Entry> list {
        { QStringLiteral("families_title"), sideBarPeopleGlyph, QStringLiteral("/accounts") },
        { QStringLiteral("account_tools_title"), sideBarChartGlyph, QStringLiteral("/account_tools") },
        { QStringLiteral("localisation_title"), sideBarLanguageGlyph, QStringLiteral("/localisation") },
        { QStringLiteral("releases_title"), sideBarReleasesGlyph, QStringLiteral("/releases") },
        { QStringLiteral("testing_title"), sideBarTestingGlyph, QStringLiteral("/testing") },
        { QStringLiteral("dev_tools_title"), sideBarDeveloperGlyph, QStringLiteral("/dev_tools") },
        { QStringLiteral("quizzes"), sideBarQuizGlyph, QStringLiteral("/quizzes_super") },
    };
    return list;
}

bool SuperAdminSideBar::collapsedIn(const DrawerState::Map& state)
{
    return state.value(drawerKey, false);
}

DrawerState::Map SuperAdminSideBar::toggled(const DrawerState::Map& state)
{
    // Entries under other keys are carried over unchanged. An empty map becomes { main_drawer:
    // true }, and turning that over gives { main_drawer: false }: the key stays once it has been
    // set.
    DrawerState::Map copy = state;
    copy.insert(drawerKey, !collapsedIn(state));
    return copy;
}

SuperAdminSideBar::SuperAdminSideBar(GlobalDataHolder& holder, QWidget* parent)
    : QWidget(parent)
    , holder_(holder)
{
    setObjectName(QStringLiteral("SuperAdminSideBar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("super_admin_side_bar_panel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    // The rule names the panel's object name, so the border and the rounded corners stay off the
    // labels and rows inside it.
    panel_->setStyleSheet(
        QStringLiteral("#super_admin_side_bar_panel { background: %1; border: 1px solid %2; "
                       "border-radius: 24px; }")
            .arg(QColor(KitPalette::white).name(), QColor(KitPalette::border).name()));
    outer->addWidget(panel_);
    column_ = new QVBoxLayout(panel_);
    column_->setSpacing(4);
    column_->addSpacing(8);
    logo_ = new PlainLabel(panel_);
    logo_->setObjectName(QStringLiteral("super_admin_logo"));
    logo_->setFixedHeight(sideBarLogoHeight);
    column_->addWidget(logo_);
    column_->addSpacing(16);
    // The pieces of each row are kept in shown_, which lets refresh() recolour them in place
    // instead of building the rows again.
    for (const Entry& entry : entries()) {
        Shown shown { entry };
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("side_bar_entry"));
        shown.content = content;
        shown.ground = PaintedGround::under(content, Qt::transparent, 12);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        shown.icon = MaterialIconFont::label(entry.glyph, KitPalette::label(), sideBarIconSize, content);
        row->addWidget(shown.icon);
        shown.label = new PlainLabel(sideBarText(entry.labelKey), content);
        row->addWidget(shown.label, 1);
        const QString route = entry.route;
        auto* well = new InkWellT(
            content, [route] { NavigationService::instance().replaceTo(route); },
            page + QStringLiteral("::") + entry.labelKey, panel_);
        well->setBorderRadius(12);
        well->setHoverColor(KitPalette::color(KitPalette::brandBlue, 0.06));
        well->setCursor(Qt::PointingHandCursor);
        shown.row = well;
        column_->addWidget(well);
        shown_.append(shown);
    }
    column_->addSpacing(16);
    column_->addStretch(1);

    // A child of the bar itself and in no layout, since it overlaps the panel; placeToggle() sets
    // its position.
    toggle_ = new QToolButton(this);
    TestableWrapper::wrapTestable(toggle_, toggleId);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->setFixedSize(sideBarToggleSize, sideBarToggleSize);
    // The first arg() call fills %1 and %2 together and the second fills %3: half of 28 is 14,
    // which turns the square button into a circle.
    toggle_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }")
            .arg(QColor(KitPalette::white).name(), QColor(KitPalette::mutedGrey).name())
            .arg(sideBarToggleSize / 2));
    // A copy of the map, so that everyone listening hears of the change.
    connect(toggle_, &QToolButton::clicked, this,
        [this] { holder_.drawerState().setValue(toggled(holder_.drawerState().value())); });

    // Read directly, so the first refresh() has the right width whether or not adding a listener
    // calls it back at once.
    collapsed_ = collapsedIn(holder_.drawerState().value());
    drawerListener_ = holder_.drawerState().addListener([this](const DrawerState::Map& state) {
        collapsed_ = collapsedIn(state);
        refresh();
    });
    // The listeners are added after the widgets are made, because refresh() uses logo_, shown_ and
    // toggle_ and a callback may run it. Until a page has been delivered page_ is empty and no row
    // is marked.
    pageListener_ = holder_.webPage().listen(this, [this](const std::optional<QString>& page) {
        page_ = page;
        refresh();
    });
    refresh();
}

SuperAdminSideBar::~SuperAdminSideBar()
{
    // Both callbacks capture this, so they must be gone before the bar is. The holder is kept by
    // reference and has to outlive the bar for these calls.
    holder_.drawerState().removeListener(drawerListener_);
    holder_.webPage().removeListener(pageListener_);
}

QWidget* SuperAdminSideBar::entryFor(const QString& route) const
{
    for (const Shown& shown : shown_) {
        if (shown.entry.route == route)
            return shown.row;
    }
    return nullptr;
}

QString SuperAdminSideBar::selectedRoute() const
{
    // Routes are compared whole: "/accounts" marks the first row, while "/accounts/1" or an empty
    // page_ marks none.
    for (const Shown& shown : shown_) {
        if (page_ == shown.entry.route)
            return shown.entry.route;
    }
    return {};
}

void SuperAdminSideBar::refresh()
{
    const int side = collapsed_ ? 12 : 24;
    setFixedWidth(collapsed_ ? collapsedWidth : expandedWidth);
    column_->setContentsMargins(side, 0, side, 0);
    QPixmap logo = ImageU::pixmap(
        sideBarLogo, ImageOptions { .color = QColor(KitPalette::brandBlue), .height = sideBarLogoHeight });
    // The copy is measured in device pixels: when cut at a pixel ratio of 2, the leftmost 84
    // pixels are kept at full height.
    if (collapsed_ && logo.width() > sideBarCutLogoWidth)
        logo = logo.copy(0, 0, sideBarCutLogoWidth * logo.devicePixelRatio(), logo.height());
    logo_->setPixmap(logo);
    logo_->setAlignment(collapsed_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    const QColor selected = KitPalette::color(KitPalette::brandBlue);
    for (const Shown& shown : shown_) {
        const bool isSelected = page_ == shown.entry.route;
        const QColor colour = isSelected ? selected : KitPalette::label();
        // The colour is part of the pixmap, so a change of selection needs the glyph drawn again.
        shown.icon->setPixmap(MaterialIconFont::pixmap(shown.entry.glyph, colour, sideBarIconSize));
        KitTextStyle::boldFace(15, colour).applyTo(shown.label);
        shown.label->setVisible(!collapsed_);
        // The tooltip stands in for the label while that is hidden, and is cleared when the label
        // is back.
        shown.row->setToolTip(collapsed_ ? shown.label->text() : QString());
        shown.row->setProperty("selected", isSelected);
        shown.ground->setFill(
            isSelected ? KitPalette::color(KitPalette::brandBlue, 0.1) : QColor(Qt::transparent));
        if (auto* row = qobject_cast<QHBoxLayout*>(shown.content->layout()))
            row->setAlignment(shown.icon, collapsed_ ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    toggle_->setIcon(MaterialIconFont::icon(
        collapsed_ ? sideBarChevronRightGlyph : sideBarChevronLeftGlyph, KitPalette::label(), 18));
    // Needed besides resizeEvent(), as a hidden widget gets its resize event only when it is about
    // to be shown.
    placeToggle();
}

void SuperAdminSideBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToggle();
}

// Works from the current width: at 268 the toggle sits at x = 268 - 28 - 4 = 236, at 96 at x = 64.
// Its y is 8 + (36 - 28) / 2 = 12, where 8 repeats the space above the logo, so the two must
// change together.
void SuperAdminSideBar::placeToggle()
{
    // On the bar's right edge, level with the logo.
    toggle_->move(width() - sideBarToggleSize - 4, 8 + (sideBarLogoHeight - sideBarToggleSize) / 2);
    // The panel is a sibling covering the same area; the toggle has to stay above it to be seen
    // and clicked.
    toggle_->raise();
}

} // namespace zentavo

#include "moc_super_admin_side_bar.cpp"

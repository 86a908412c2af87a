/*
 * Draws the tab from four pieces of state: the mode, the devices, the category catalogue and a few
 * view flags. Stream deliveries, catalogue loads and presses change that state and then call
 * render(), which throws the old body away and builds a new one, so no control has to be updated
 * in place. An edit first replaces mode_ with a changed copy and then goes through write(), which
 * draws it and sends the changed key to the store. The next delivery of the mode list overwrites
 * mode_, whatever was edited here. Work that waits (loads, the domain editor, an install) checks a
 * QPointer to the tab before touching it again.
 */
#include "ui/modes/mobile_mode_web_tab.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/web_block_catalog_service.h"
#include "ui/modes/manage_web_domains_view.h"
#include "ui/modes/mode_tab_writes.h"
#include "ui/modes/modes_services.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/device/orvane_install.h"
#include "widgets/fields/radio_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
// Used for both the header cell and the status cell of each device row; the two must stay equal or
// the column no longer lines up.
constexpr int statusColumnWidth = 104;

QString webTabText(const char* key)
{
    return LocKey(QStringLiteral("mode_web"), QString::fromLatin1(key)).text();
}

// For texts that live on another page of the translations, such as the device word or the clear
// link.
QString webTabPageText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Has no default branch, so a compiler can point out a new mode that has no colour yet.
// ALLOW_SOME_WEBSITES leaves the switch and shares the final return, which also covers a value
// outside the enum.
QColor webModeColour(WebManageMode value)
{
    switch (value) {
    case WebManageMode::ALL_WEBSITES_ALLOWED:
        return KitPalette::color(KitPalette::switchGreen);
    case WebManageMode::RESTRICT_SOME_WEBSITES:
        return KitPalette::color(KitPalette::errorRed);
    case WebManageMode::ALLOW_SOME_WEBSITES:
        break;
    }
    return KitPalette::color(KitPalette::accentBlue);
}

// Wraps by default because most texts here are sentences; domainsButton() turns wrapping off again
// for its one-line summary. An empty name leaves the object name unset.
PlainLabel* webTabLabel(const QString& text, const KitTextStyle& style, const QString& name = {})
{
    auto* label = new PlainLabel(text);
    label->setWordWrap(true);
    style.applyTo(label);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// The one pixel margin is on the frame itself and adds to the margins of the layout placed inside
// it, so the children stay off the border line.
QFrame* webTabBox(const QString& name, const QColor& fill, const QColor& border, int radius = 16)
{
    auto* frame = new RoundedBox(fill, border, radius);
    frame->setObjectName(name);
    frame->setContentsMargins(1, 1, 1, 1);
    return frame;
}

// An empty owner for the aliasing constructor of shared_ptr. A pointer built from it has no
// control block: it points at the object but counts nothing and deletes nothing, so the object
// must outlive every copy.
std::shared_ptr<void> borrowedOwner()
{
    return {};
}
} // namespace

// The frame and the scroll area are made before the streams are listened to, because each listener
// ends in render(), which uses both.
MobileModeWebTab::MobileModeWebTab(const ModesServices& services, QString modeId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , modeId_(std::move(modeId))
{
    setObjectName(QStringLiteral("MobileModeWebTab"));
    frame_ = ScreenFrame::filling(this);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame_->addContent(scroll_);

    // Both listeners take the tab as their context, as their callbacks capture it without a guard.
    HubStreams& streams = s_.hub.streams();
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        // Cleared before the search, so that a mode missing from the list, or a list that is not
        // there yet, leaves no mode. render() then shows the loading state instead of a mode that
        // was deleted.
        mode_ = std::nullopt;
        for (const Profile& mode : modes.value_or(QList<Profile> {})) {
            if (mode.id() == modeId_) {
                mode_ = mode;
                break;
            }
        }
        render();
    });
    // A missing list counts as an empty one, which draws the text for no devices rather than a
    // table.
    streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
        devices_ = devices.value_or(QList<Device> {});
        render();
    });
    // Each copy over a catalogue service of its own, kept alive by its load.
    auto cached = std::make_shared<WebBlockCatalogService>(s_.http, s_.preferences);
    auto fresh = std::make_shared<WebBlockCatalogService>(s_.http, s_.preferences);
    // The loads may finish after the tab is closed, so they get a guarded pointer. They run side
    // by side and may end in either order; adoptCatalogue() handles the case of the cached copy
    // coming second and empty.
    QPointer<MobileModeWebTab> self(this);
    loadCatalogue(self, CatalogueCopy::cached, cached, cached->loadCached()).then([] {});
    loadCatalogue(self, CatalogueCopy::fresh, fresh, fresh->load()).then([] {});
}

MobileModeWebTab::~MobileModeWebTab() = default;

// Static, so that nothing in it can reach the tab except through the guarded pointer. All
// parameters are taken by value: they then live in the coroutine's own frame, and keep holds the
// service until its load has ended.
QCoro::Task<void> MobileModeWebTab::loadCatalogue(QPointer<MobileModeWebTab> tab, CatalogueCopy copy,
    std::shared_ptr<void> keep, QCoro::Task<QList<WebBlockCategory>> loading)
{
    const QList<WebBlockCategory> categories = co_await std::move(loading);
    // The result has been copied out by now, so the service can go before the tab draws.
    keep.reset();
    if (tab)
        tab->adoptCatalogue(copy, categories);
}

// Takes over one copy of the catalogue and redraws. An empty cached copy is dropped when
// categories are already shown: if the download brought five categories first, a cache with none
// does not wipe them out.
void MobileModeWebTab::adoptCatalogue(CatalogueCopy copy, const QList<WebBlockCategory>& categories)
{
    if (copy == CatalogueCopy::cached && categories.isEmpty() && !catalogue_.isEmpty())
        return;
    catalogue_ = categories;
    render();
}

// Makes the helper at the first call and hands out the same one afterwards. It is held by a
// shared_ptr so that install() can keep a copy of its own while it waits.
OrvaneInstall& MobileModeWebTab::orvane()
{
    if (!orvane_) {
        // The program's services outlive the tab; the helper only borrows them.
        std::shared_ptr<const SelectedDeviceSource> hub(borrowedOwner(), &s_.hub);
        std::shared_ptr<HttpClient> http(borrowedOwner(), &s_.http);
        std::shared_ptr<UrlOpener> urls(borrowedOwner(), &s_.urls);
        orvane_ = std::make_shared<OrvaneInstall>(
            hub, http, urls, OrvaneInstall::Addresses::fromSettings(AppSharedPreferences::env()));
    }
    return *orvane_;
}

// Filters first and sorts afterwards; the table, the banner and the short list in whereRulesWork()
// all work on this result, not on the raw devices.
QList<Device> MobileModeWebTab::listedDevices(const QList<Device>& devices)
{
    QList<Device> listed;
    for (const Device& device : devices) {
        if ((device.isMobile() || device.isDesktop())
            && device.fields().deviceUsageType != DeviceUsageType::ONLY_PARENT)
            listed.append(device);
    }
    // Only the pair "a lacks it, b has it" puts a first; all other pairs count as equal, and the
    // stable sort keeps them in delivered order. An unknown state counts as not installed. So A
    // installed, B not installed, C unknown becomes B, C, A.
    std::stable_sort(listed.begin(), listed.end(), [](const Device& a, const Device& b) {
        return !a.orvaneInstalled().value_or(false) && b.orvaneInstalled().value_or(false);
    });
    return listed;
}

// An id the mode uses but the catalogue lacks still gets a switch, otherwise it could not be
// turned off here. With adult and games in the catalogue and games and news in the mode, the
// result is adult, games, news. Before a catalogue has arrived the result is the mode's ids alone.
QStringList MobileModeWebTab::categoryIds(
    const QList<WebBlockCategory>& catalogue, const QStringList& modeIds)
{
    QStringList ids;
    for (const WebBlockCategory& category : catalogue)
        ids.append(category.id());
    for (const QString& id : modeIds) {
        const bool inCatalogue = std::any_of(catalogue.begin(), catalogue.end(),
            [&id](const WebBlockCategory& category) { return category.id() == id; });
        if (!inCatalogue)
            ids.append(id);
    }
    return ids;
}

QString MobileModeWebTab::categoryLabel(const QString& id)
{
    // The one fixed label; every other category reads as its id.
    if (id == QLatin1String("adult"))
        return QStringLiteral("Adult content");
    return id;
}

// Needs a mode: mode_ is read without a check, so callers test it first or run below render(),
// which does. The reference belongs to the current mode, so take a copy before anything replaces
// mode_.
const QStringList& MobileModeWebTab::domainsOf(WebDomainsViewType type) const
{
    return type == WebDomainsViewType::BLOCKED ? mode_->fields().webBlockedDomains
                                               : mode_->fields().webAllowedDomains;
}

const QStringList& MobileModeWebTab::categoriesOf(WebDomainsViewType type) const
{
    return type == WebDomainsViewType::BLOCKED ? mode_->fields().webBlockedCategories
                                               : mode_->fields().webAllowedCategories;
}

// Expects mode_ to be set and to hold the change already, since render() draws from it. The map
// carries just the changed key, and its value must match what was put into mode_, or the next
// delivery would show something else.
void MobileModeWebTab::write(DocumentMap fields)
{
    const QString id = mode_->id();
    render();
    // Not waited for: the tab stays usable while the store works.
    ModeTabWrites::updateMode(s_.profiles, id, std::move(fields)).then([] {});
}

// Does nothing while no mode is loaded. Choosing the mode that is already set is not filtered out;
// it redraws and writes the same value again. The store gets the name of the value, not its
// number.
void MobileModeWebTab::setWebManageMode(WebManageMode value)
{
    if (!mode_)
        return;
    mode_ = mode_->copyWith(Profile::Changes { .webManageMode = value });
    write(DocumentMap { { QStringLiteral("webManageMode"), valueName(value) } });
}

// Replaces the whole list of one type and leaves the other type's list alone. An empty list is
// valid and is how the clear link removes all domains.
void MobileModeWebTab::updateDomains(WebDomainsViewType type, const QStringList& domains)
{
    if (!mode_)
        return;
    mode_ = type == WebDomainsViewType::BLOCKED
        ? mode_->copyWith(Profile::Changes { .webBlockedDomains = domains })
        : mode_->copyWith(Profile::Changes { .webAllowedDomains = domains });
    write(DocumentMap { { WebDomainsViewTypes::domainsKey(type), ModeTabWrites::textList(domains) } });
}

// Like updateDomains(), the full list is stored, not a difference, so the caller must pass the ids
// that are to remain as well as the new one.
void MobileModeWebTab::updateCategories(WebDomainsViewType type, const QStringList& ids)
{
    if (!mode_)
        return;
    mode_ = type == WebDomainsViewType::BLOCKED
        ? mode_->copyWith(Profile::Changes { .webBlockedCategories = ids })
        : mode_->copyWith(Profile::Changes { .webAllowedCategories = ids });
    write(DocumentMap { { WebDomainsViewTypes::categoriesKey(type), ModeTabWrites::textList(ids) } });
}

// Turns one switch into a full list for updateCategories(). With games chosen, switching news on
// gives games, news; switching games off then gives news.
void MobileModeWebTab::toggleCategory(WebDomainsViewType type, const QString& id, bool on)
{
    if (!mode_)
        return;
    // A copy, because updateCategories() replaces the mode that the reference points into.
    QStringList ids = categoriesOf(type);
    if (on) {
        // Keeps an id from being listed twice; removeAll in the other branch also clears
        // duplicates that were stored before.
        if (!ids.contains(id))
            ids.append(id);
    } else {
        ids.removeAll(id);
    }
    updateCategories(type, ids);
}

// Opens the editor on the domains as they are now and waits for its sheet to close.
QCoro::Task<void> MobileModeWebTab::onPressedManageDomains(WebDomainsViewType type)
{
    if (!mode_)
        co_return;
    QPointer<MobileModeWebTab> self(this);
    auto* editor = new ManageWebDomainsView(type, domainsOf(type));
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInModalBottomSheet(this, editor);
    const std::optional<QVariant> result = co_await std::move(editing);
    // Without a result the domains stay as they were. The tab itself may have gone while the sheet
    // was open, which is why the guarded pointer is tested and used from here on.
    if (!result || !self)
        co_return;
    // Goes through updateDomains() for its own check of the mode, since a delivery during the
    // editing may have taken the mode away.
    self->updateDomains(type, result->toStringList());
}

// Runs the install or the guide for one device and shows a spinner on its button meanwhile. The
// device is taken by value because the row it came from is replaced by the first render().
QCoro::Task<void> MobileModeWebTab::install(Device device)
{
    QPointer<MobileModeWebTab> self(this);
    // Read now, because the device is moved away below and the id is needed again after the wait.
    const QString id = device.id();
    // Called for its effect: it makes sure orvane_ is filled before the next line copies it.
    orvane();
    // A share of its own keeps the helper alive through the wait, even if the tab and its orvane_
    // are destroyed.
    const std::shared_ptr<OrvaneInstall> helper = orvane_;
    // The running installs are kept by id outside the widgets, so the spinner survives each redraw
    // that happens during the wait.
    installing_.insert(id);
    render();
    co_await helper->installOrShowGuide(this, std::move(device));
    if (!self)
        co_return;
    self->installing_.remove(id);
    self->render();
}

// Rebuilds the whole body, carrying over what the old widgets alone know: which panels are
// unfolded and how far the page is scrolled. Without a mode it stops at the loading state, so
// body() and the methods below it can rely on mode_.
void MobileModeWebTab::render()
{
    if (!mode_) {
        frame_->showLoading();
        return;
    }
    const WebManageMode current = mode_->fields().webManageMode;
    // Index 0 is the block panel and index 1 the allow panel; panelCard() uses the same order.
    const std::array<bool, 2> wanted { current == WebManageMode::RESTRICT_SOME_WEBSITES,
        current == WebManageMode::ALLOW_SOME_WEBSITES };
    for (size_t i = 0; i < wanted.size(); ++i) {
        // The user may have folded the panel since the last render, so its own state is read
        // first. The guarded pointer is null before the first body, and the remembered value then
        // stands.
        if (panels_[i])
            panelExpanded_[i] = panels_[i]->isExpanded();
        // The mode decides the folding just at first and when its wish for this panel changes. In
        // block mode the wish is open, closed; if the user also opens the allow panel, a device
        // delivery keeps both open. Choosing allow changes both wishes, and the result is closed,
        // open.
        if (!panelsKnown_ || panelInitial_[i] != wanted[i]) {
            panelInitial_[i] = wanted[i];
            panelExpanded_[i] = wanted[i];
        }
    }
    panelsKnown_ = true;
    // Must be read before the old body is taken out, since the bar's range goes with it.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // The old body goes later: a render runs inside its controls' own handlers.
    if (QWidget* old = scroll_->takeWidget()) {
        // takeWidget() hands over ownership, so the old body has to be deleted here; hiding it
        // keeps it off the screen until the event loop does so.
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(body());
    // The bar limits the value to its new range, so a shorter body ends up at its bottom.
    scroll_->verticalScrollBar()->setValue(scrolled);
    frame_->showContent(scroll_);
}

// Lays out the device card and then the three mode cards. Needs mode_ to be set.
QWidget* MobileModeWebTab::body()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("mode_web_body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(whereRulesWork());

    // This card has nothing to unfold, so its radio and texts are put together here instead of in
    // panelCard().
    auto* allowed = new QWidget;
    auto* allowedColumn = new QVBoxLayout(allowed);
    allowedColumn->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(radio(WebManageMode::ALL_WEBSITES_ALLOWED));
    row->addWidget(webTabLabel(webTabText("all_allowed_title"),
                       KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
        1);
    allowedColumn->addLayout(row);
    allowedColumn->addWidget(webTabLabel(webTabText("all_allowed_description"),
        KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey))));
    column->addWidget(
        modeCard(WebManageMode::ALL_WEBSITES_ALLOWED, allowed, QStringLiteral("tid_web_all_allowed")));
    column->addWidget(panelCard(WebDomainsViewType::BLOCKED));
    column->addWidget(panelCard(WebDomainsViewType::ALLOWED));
    column->addStretch(1);
    return body;
}

// Has three outcomes: no listed device gives a text and no table, devices that all lack the
// browser give a banner above the table, and otherwise there is the table alone.
QWidget* MobileModeWebTab::whereRulesWork()
{
    auto* card = webTabBox(QStringLiteral("tid_where_rules_work"),
        KitPalette::color(KitPalette::accentBlue, 0.06), KitPalette::color(KitPalette::accentBlue, 0.25));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(
        MaterialIconFont::label(MaterialGlyph::security, KitPalette::color(KitPalette::accentBlue), 22));
    title->addWidget(webTabLabel(webTabText("where_rules_work_title"),
                         KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
        1);
    column->addLayout(title);
    column->addWidget(webTabLabel(webTabText("where_rules_work_description"),
        KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey))));

    const QList<Device> listed = listedDevices(devices_);
    const bool anyOrvane = std::any_of(listed.begin(), listed.end(),
        [](const Device& device) { return device.orvaneInstalled().value_or(false); });
    // An empty list must be ruled out as well, because anyOrvane is also false when there is no
    // device at all.
    if (!listed.isEmpty() && !anyOrvane) {
        column->addWidget(new WarningLabel(webTabText("orvane_missing_banner"),
            KitPalette::color(KitPalette::orange), KitPalette::color(KitPalette::orange, 0.12), Qt::AlignLeft,
            QStringLiteral("tid_orvane_missing_banner")));
    }
    if (listed.isEmpty()) {
        column->addWidget(webTabLabel(webTabText("orvane_no_devices"),
            KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey)),
            QStringLiteral("tid_orvane_no_devices")));
        return card;
    }
    auto* table = webTabBox(QStringLiteral("orvane_devices_table"), KitPalette::color(KitPalette::white),
        KitPalette::color(KitPalette::border), 12);
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(12, 4, 12, 4);
    rows->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedHeight(40);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(MaterialIconFont::label(MaterialGlyph::devices, KitPalette::label(), 18));
    headerRow->addWidget(
        webTabLabel(webTabPageText("global", "device"), KitTextStyle::boldFace(13, KitPalette::label())), 1);
    auto* orvaneHeader
        = webTabLabel(webTabText("orvane_header"), KitTextStyle::boldFace(13, KitPalette::label()));
    orvaneHeader->setFixedWidth(statusColumnWidth);
    orvaneHeader->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(orvaneHeader);
    rows->addWidget(header);
    // With a limit of 3, five devices show three rows until the list is opened, while exactly
    // three show in full with no toggle below. As the devices without the browser are sorted
    // first, they are the ones a shortened list keeps.
    const qsizetype shown
        = listed.size() > shortDeviceList && !showAllDevices_ ? shortDeviceList : listed.size();
    for (qsizetype i = 0; i < shown; ++i) {
        rows->addWidget(new Divider({ .margin = 1 }));
        rows->addWidget(deviceRow(listed.at(i)));
    }
    if (listed.size() > shortDeviceList) {
        rows->addWidget(new Divider({ .margin = 1 }));
        // The label names the full number of devices, five in that case, not the two that are
        // hidden.
        const QString text = showAllDevices_
            ? webTabText("show_less")
            : StringExtensions::inject(webTabText("show_all_devices"), static_cast<int>(listed.size()));
        auto* label
            = webTabLabel(text, KitTextStyle::boldFace(14, KitPalette::color(KitPalette::accentBlue)));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(40);
        rows->addWidget(new InkWellT(
            label,
            [this] {
                // Kept in the tab, not in the label, so the list stays open when a delivery
                // redraws it.
                showAllDevices_ = !showAllDevices_;
                render();
            },
            QStringLiteral("tid_orvane_devices_toggle")));
    }
    column->addWidget(table);
    return card;
}

// Puts the device on the left and a cell of fixed width on the right, holding either the installed
// pill or the button. An unknown state gets the button, in line with the sorting.
QWidget* MobileModeWebTab::deviceRow(const Device& device)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tid_orvane_device_") + device.id());
    row->setFixedHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DevicesTextWidget::single(device));
    layout->addStretch(1);
    auto* status = new QWidget;
    status->setFixedWidth(statusColumnWidth);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    if (device.orvaneInstalled().value_or(false)) {
        const QColor green = KitPalette::color(KitPalette::switchGreen);
        auto* pill = webTabBox(QStringLiteral("orvane_installed_pill"),
            KitPalette::color(KitPalette::switchGreen, 0.12), green, 12);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(8, 2, 8, 2);
        pillRow->setSpacing(4);
        pillRow->addWidget(MaterialIconFont::label(MaterialGlyph::check, green, 14));
        pillRow->addWidget(webTabLabel(webTabText("installed"), KitTextStyle::boldFace(12, green)));
        statusLayout->addWidget(pill, 0, Qt::AlignCenter);
    } else {
        // A copy for the handler, which runs long after the reference passed in has ended.
        const Device target = device;
        // On the device the program runs on the button offers the install, on others the guide.
        // Its spinner comes from installing_, so a button rebuilt in the middle of an install
        // still shows it.
        auto* button = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("tid_orvane_install_") + device.id(),
            .onPressed = [this, target] { install(target).then([] {}); },
            .styles = ButtonStyles::WARNING_OUTLINED(),
            .text = webTabPageText(
                "page_device_view", orvane().isCurrentDevice(device) ? "btn_install" : "btn_fix_guide"),
            .isLoading = installing_.contains(device.id()),
            .spinnerColor = KitPalette::color(KitPalette::orange),
            .height = 32,
        });
        statusLayout->addWidget(button, 0, Qt::AlignCenter);
    }
    layout->addWidget(status);
    return row;
}

// The handler ignores the value it is given: pressing the chosen radio again selects the same
// mode, so there is no state with no mode chosen.
QWidget* MobileModeWebTab::radio(WebManageMode value)
{
    auto* field = new RadioField(RadioField::Params {
        .value = mode_ && mode_->fields().webManageMode == value,
        .onChanged = [this, value](bool) { setWebManageMode(value); },
        .activeColor = webModeColour(value),
    });
    field->setObjectName(QStringLiteral("tid_web_manage_mode_") + valueName(value));
    return field;
}

// Wraps the content in a frame that selects the mode when tapped anywhere. The border has its full
// colour for the current mode and a tenth of the opacity for the others. Without an id the name of
// the mode is used to make one.
QWidget* MobileModeWebTab::modeCard(WebManageMode value, QWidget* content, const std::optional<QString>& id)
{
    const bool current = mode_->fields().webManageMode == value;
    QColor border = webModeColour(value);
    if (!current)
        border.setAlphaF(0.1);
    auto* frame = webTabBox(QStringLiteral("web_mode_card"), KitPalette::color(KitPalette::white), border);
    frame->setProperty("current", current);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
    auto* tap = new InkWellT(
        frame, [this, value] { setWebManageMode(value); },
        id.value_or(QStringLiteral("tid_web_card_") + valueName(value)));
    tap->setBorderRadius(16);
    return tap;
}

// Builds the block or the allow card from the same code; blocked picks the texts, ids, colours and
// lists. The handlers capture the type and the id by value, because the references used here do
// not outlive the next change of the mode.
QWidget* MobileModeWebTab::panelCard(WebDomainsViewType type)
{
    const bool blocked = type == WebDomainsViewType::BLOCKED;
    const WebManageMode value
        = blocked ? WebManageMode::RESTRICT_SOME_WEBSITES : WebManageMode::ALLOW_SOME_WEBSITES;
    const QColor on = KitPalette::color(blocked ? KitPalette::errorRed : KitPalette::switchGreen);

    auto* content = new QWidget;
    content->setObjectName(
        blocked ? QStringLiteral("web_blocked_panel") : QStringLiteral("web_allowed_panel"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    const QStringList& chosen = categoriesOf(type);
    for (const QString& id : categoryIds(catalogue_, chosen)) {
        auto* row = new QHBoxLayout;
        // The name is put in the middle of a sentence, so it is lowered: "Adult content" is shown
        // there as "adult content".
        const QString label = StringExtensions::inject(
            webTabText(blocked ? "block_category" : "allow_category"), categoryLabel(id).toLower());
        row->addWidget(
            webTabLabel(label, KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText))), 1);
        auto* toggle = new SwitchField(SwitchField::Params {
            .value = chosen.contains(id),
            .onChanged = [this, type, id](bool value) { toggleCategory(type, id, value); },
            .activeColor = on,
        });
        toggle->setObjectName(QStringLiteral("tid_category_switch_") + id);
        row->addWidget(toggle);
        column->addLayout(row);
    }
    column->addWidget(domainsButton(type));
    // The clear link appears only when there is something to clear; otherwise a small gap takes
    // its place.
    if (!domainsOf(type).isEmpty()) {
        auto* clear = new QWidget;
        auto* clearRow = new QHBoxLayout(clear);
        clearRow->setContentsMargins(0, 0, 0, 0);
        clearRow->setSpacing(4);
        const QColor red = KitPalette::color(KitPalette::errorRed);
        clearRow->addWidget(MaterialIconFont::label(MaterialGlyph::deleteBin, red, 18));
        clearRow->addWidget(
            webTabLabel(webTabPageText("page_app_categories", "clear"), KitTextStyle::boldFace(14, red)));
        auto* link = new InkWellT(
            clear, [this, type] { updateDomains(type, {}); },
            QStringLiteral("tid_clear_domains_") + valueName(type));
        column->addWidget(link, 0, Qt::AlignRight);
    } else {
        column->addSpacing(8);
    }

    // Must match the order of wanted in render(), or one panel would take the folding of the
    // other.
    const int index = blocked ? 0 : 1;
    // The header comes from a function that is told whether the panel is open, as the arrow
    // depends on it. It makes a new header at each call, so it captures plain values and no
    // widgets.
    auto* expandable = new StyledExpandablePanel(
        blocked ? QStringLiteral("tid_block_some_websites_expandable")
                : QStringLiteral("tid_allow_only_websites_expandable"),
        panelExpanded_[index],
        [this, value, blocked](bool expanded) {
            auto* header = new QWidget;
            auto* headerColumn = new QVBoxLayout(header);
            headerColumn->setContentsMargins(0, 0, 0, 0);
            auto* row = new QHBoxLayout;
            row->addWidget(radio(value));
            row->addWidget(webTabLabel(webTabText(blocked ? "block_some_title" : "allow_only_title"),
                               KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
                1);
            row->addWidget(
                MaterialIconFont::label(expanded ? MaterialGlyph::expandLess : MaterialGlyph::expandMore,
                    KitPalette::color(KitPalette::darkText), 24));
            headerColumn->addLayout(row);
            headerColumn->addWidget(
                webTabLabel(webTabText(blocked ? "block_some_subtitle" : "allow_only_subtitle"),
                    KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey))));
            return header;
        },
        content);
    // Remembered so that the next render() can ask this panel whether it is open before replacing
    // it.
    panels_[index] = expandable;
    return modeCard(value, expandable);
}

// Shows the chosen domains in short form and opens their editor on a tap. With five domains the
// line has the first two and the badge stands for the other 3; with two or fewer there is no
// badge.
QWidget* MobileModeWebTab::domainsButton(WebDomainsViewType type)
{
    const QColor colour = WebDomainsViewTypes::colour(type);
    const QStringList& domains = domainsOf(type);
    auto* summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(6);
    QString line;
    if (domains.isEmpty())
        line
            = LocKey(QStringLiteral("page_app_categories"), QStringLiteral("ios_domains_label")).countText(0);
    else
        line = domains.mid(0, 2).join(QStringLiteral(", "));
    auto* summaryText = webTabLabel(
        line, KitTextStyle::regular(14, colour), QStringLiteral("tid_domains_summary_") + valueName(type));
    // The summary has to stay on one line beside its badge.
    summaryText->setWordWrap(false);
    summaryRow->addWidget(summaryText);
    if (domains.size() > 2) {
        summaryRow->addWidget(new StatusBadge(StatusBadge::Params {
            .text = StringExtensions::inject(
                webTabPageText("page_app_categories", "plus_more"), static_cast<int>(domains.size() - 2)),
            .color = colour,
            .id = QStringLiteral("tid_domains_more_") + valueName(type),
        }));
    }
    summaryRow->addStretch(1);
    auto* column = new QWidget;
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(webTabLabel(WebDomainsViewTypes::title(type),
        KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText))));
    texts->addWidget(summary);
    return new StyledSectionButton(StyledSectionButton::Params {
        .id = type == WebDomainsViewType::BLOCKED ? QStringLiteral("tid_manage_blocked_domains")
                                                  : QStringLiteral("tid_manage_allowed_domains"),
        .icon = MaterialGlyph::language,
        .iconColor = colour,
        .children = { column },
        .onTap = [this, type] { onPressedManageDomains(type).then([] {}); },
    });
}

} // namespace zentavo

#include "moc_mobile_mode_web_tab.cpp"

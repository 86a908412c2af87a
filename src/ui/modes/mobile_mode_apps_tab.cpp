/*
 * Shows and edits how one mode treats apps, as five choices of which one applies. Stream
 * deliveries and changes of the choice or the categories end in render(), which rebuilds the body
 * from mode_, categories_ and alwaysAllowed_. Such a change goes into the local mode and is drawn
 * first, then it is written through ModeTabWrites. The two PlatformAppLists widgets and the
 * panels' open state outlive each rebuild, while the rest of the body is made anew. Until the mode
 * is known the tab shows loading.
 */
#include "ui/modes/mobile_mode_apps_tab.h"

#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "ui/modes/mode_tab_writes.h"
#include "ui/modes/modes_services.h"
#include "ui/modes/select_app_category_view.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/badges/app_category_tag.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/radio_field.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"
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

namespace zentavo {

namespace {
// These endings make up the ids under which modeAppList() looks for a mode's own lists, so
// changing one would leave lists already saved under the old id unfound.
const QString blockedSuffix = QStringLiteral("_blocked_apps");
const QString allowedSuffix = QStringLiteral("_allowed_apps");
// Compared with a strict greater-than below: 50 apps give no warning, 51 do. The warning's text
// key names 50 too, so the two belong together.
constexpr int iosLimit = 50;

QString appsText(const char* key)
{
    return LocKey(QStringLiteral("mode_apps"), QString::fromLatin1(key)).text();
}

QString appsPageText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Green stands for no limit, red for the two restricting choices and blue for the two allowing
// ones; radios, card borders and the category edit buttons take their colour from here.
QColor appsCardColour(AppsManageMode value)
{
    switch (value) {
    case AppsManageMode::ALL_APPS_ALLOWED:
        return KitPalette::color(KitPalette::switchGreen);
    case AppsManageMode::RESTRICT_SOME_APPS:
    case AppsManageMode::RESTRICT_SOME_APP_CATEGORIES:
        return KitPalette::color(KitPalette::errorRed);
    case AppsManageMode::ALLOW_SOME_APPS:
    case AppsManageMode::ALLOW_SOME_APP_CATEGORIES:
        break;
    }
    return KitPalette::color(KitPalette::accentBlue);
}

PlainLabel* appsTabLabel(const QString& text, const KitTextStyle& style, const QString& name = {})
{
    auto* label = new PlainLabel(text);
    label->setWordWrap(true);
    style.applyTo(label);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QWidget* appsExpandIcon(bool expanded)
{
    return MaterialIconFont::label(expanded ? MaterialGlyph::expandLess : MaterialGlyph::expandMore,
        KitPalette::color(KitPalette::darkText), 24);
}

// The platform tags of a sum over categories, for the platforms the family has.
QWidget* appsTagsOf(const QList<AppCategory>& categories, const QList<Device>& devices,
    std::optional<QColor> colour, std::optional<QColor> fill, const QString& idPrefix)
{
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 8, 8);
    for (const PlatformEnum platform : PlatformAppLists::platforms) {
        const bool present = std::any_of(devices.begin(), devices.end(),
            [platform](const Device& device) { return device.getPlatform() == platform; });
        // A platform without a device gets no tag, while one with a device gets its tag even when
        // the sum is 0.
        if (!present)
            continue;
        qsizetype sum = 0;
        for (const AppCategory& category : categories)
            sum += PlatformAppLists::listOf(category, platform).size();
        auto* tag = new AppCategoryTag(platform, static_cast<int>(sum), colour, fill);
        tag->setObjectName(idPrefix + valueName(platform));
        flow->addWidget(tag);
    }
    return holder;
}
} // namespace

MobileModeAppsTab::MobileModeAppsTab(const ModesServices& services, QString modeId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , modeId_(std::move(modeId))
{
    setObjectName(QStringLiteral("MobileModeAppsTab"));
    frame_ = ScreenFrame::filling(this);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame_->addContent(scroll_);

    // The frame and the scroll area exist before the first listen() because each delivery runs
    // render(), which uses them. Either stream may deliver first: without a mode render() shows
    // loading, and without categories the lists start from the unsaved category that modeAppList()
    // makes.
    HubStreams& streams = s_.hub.streams();
    streams.listOfAppCategories.listen(
        this, [this](const std::optional<QList<AppCategory>>& categories) { setAppCategories(categories); });
    streams.listOfProfiles.listen(
        this, [this](const std::optional<QList<Profile>>& modes) { setProfiles(modes); });
}

MobileModeAppsTab::~MobileModeAppsTab() = default;

// The four flags stand in the order restrictApps, allowApps, simpleRestrictApps, simpleAllowApps,
// and the callers pick them by index, so the order must not change here alone. At most one is
// true; all false means every app is allowed. RESTRICT_SOME_APPS, for example, gives false, false,
// true, false.
std::array<bool, 4> MobileModeAppsTab::flagsOf(AppsManageMode value)
{
    switch (value) {
    case AppsManageMode::ALL_APPS_ALLOWED:
        return { false, false, false, false };
    case AppsManageMode::RESTRICT_SOME_APPS:
        return { false, false, true, false };
    case AppsManageMode::ALLOW_SOME_APPS:
        return { false, false, false, true };
    case AppsManageMode::RESTRICT_SOME_APP_CATEGORIES:
        return { true, false, false, false };
    case AppsManageMode::ALLOW_SOME_APP_CATEGORIES:
        break;
    }
    return { false, true, false, false };
}

// Finds the mode's own list by id: mode m1 with blocked set looks for m1_blocked_apps. Without a
// match it returns a new private category with that id and the mode's name, so the lists widget
// has something to show and edit. Nothing is saved here; the write follows when the widget reports
// a commit.
AppCategory MobileModeAppsTab::modeAppList(
    const Profile& mode, const QList<AppCategory>& categories, bool blocked)
{
    const QString id = mode.id() + (blocked ? blockedSuffix : allowedSuffix);
    for (const AppCategory& category : categories) {
        if (category.id() == id)
            return category;
    }
    AppCategory::Fields fields;
    fields.name = mode.displayName();
    fields.icon = MaterialGlyph::starBorder;
    fields.isPrivate = true;
    return AppCategory(id, fields);
}

// The mode is cleared first, so a missing list or one without this id leads to the loading view
// rather than to an old mode. A delivered mode replaces the local copy whole.
void MobileModeAppsTab::setProfiles(const std::optional<QList<Profile>>& modes)
{
    mode_ = std::nullopt;
    for (const Profile& mode : modes.value_or(QList<Profile> {})) {
        if (mode.id() == modeId_) {
            mode_ = mode;
            break;
        }
    }
    render();
}

// Splits the always allowed category from the rest, which is why modeAppList() and the category
// cards never meet it. Of several always allowed ones the first is kept and the others are left
// out of both.
void MobileModeAppsTab::setAppCategories(const std::optional<QList<AppCategory>>& categories)
{
    categories_.clear();
    alwaysAllowed_ = std::nullopt;
    for (const AppCategory& category : categories.value_or(QList<AppCategory> {})) {
        if (!category.isAlwaysAllowedCategory())
            categories_.append(category);
        else if (!alwaysAllowed_)
            alwaysAllowed_ = category;
    }
    render();
}

// The local mode changes and is drawn before the write starts, so the choice shows at once, and
// nothing here waits for the write. While no mode is known the call does nothing.
void MobileModeAppsTab::setAppsManageMode(AppsManageMode value)
{
    if (!mode_)
        return;
    const std::array<bool, 4> flags = flagsOf(value);
    mode_ = mode_->copyWith(Profile::Changes {
        .restrictApps = flags[0],
        .allowApps = flags[1],
        .simpleRestrictApps = flags[2],
        .simpleAllowApps = flags[3],
    });
    const QString id = mode_->id();
    render();
    // All four flags go out in one write; sending just the new true one would not clear the flag
    // of the former choice.
    ModeTabWrites::updateMode(s_.profiles, id,
        DocumentMap { { QStringLiteral("restrictApps"), flags[0] }, { QStringLiteral("allowApps"), flags[1] },
            { QStringLiteral("simpleRestrictApps"), flags[2] },
            { QStringLiteral("simpleAllowApps"), flags[3] } })
        .then([] {});
}

QCoro::Task<void> MobileModeAppsTab::selectRestrictedCategories()
{
    return selectCategories(true);
}

QCoro::Task<void> MobileModeAppsTab::selectAllowedCategories()
{
    return selectCategories(false);
}

// Runs across the time the sheet is open, during which the tab may be destroyed or the mode may
// change. So the chosen ids are copied before the wait, and afterwards the work goes through self
// and the mode held by then.
QCoro::Task<void> MobileModeAppsTab::selectCategories(bool blocked)
{
    if (!mode_)
        co_return;
    QPointer<MobileModeAppsTab> self(this);
    const QStringList chosen
        = blocked ? mode_->fields().blockedCategories : mode_->fields().allowedCategories;
    auto* picker = new SelectAppCategoryView(s_.hub,
        blocked ? SelectAppCategoryViewType::RESTRICT_APP_CATEGORIES
                : SelectAppCategoryViewType::ALLOW_APP_CATEGORIES,
        chosen);
    QCoro::Task<std::optional<QVariant>> picking = WidgetExtension::showInModalBottomSheet(this, picker);
    const std::optional<QVariant> result = co_await std::move(picking);
    // No result means the sheet closed without a choice, which differs from an empty list: that
    // one is a choice and clears the categories.
    if (!result || !self || !self->mode_)
        co_return;
    const QStringList list = result->toStringList();
    self->mode_ = blocked ? self->mode_->copyWith(Profile::Changes { .blockedCategories = list })
                          : self->mode_->copyWith(Profile::Changes { .allowedCategories = list });
    // Made before the wait: GCC cannot keep an initializer list's array across a suspension.
    DocumentMap fields;
    fields.insert(QString::fromLatin1(blocked ? "blockedCategories" : "allowedCategories"),
        ModeTabWrites::textList(list));
    // Categories chosen in a card are meant to apply: the card becomes the mode's way with apps
    // in the same write, else the mode would list them and go on allowing every app (and the
    // categories screen would name it in neither column). An emptied list changes no card.
    const AppsManageMode card
        = blocked ? AppsManageMode::RESTRICT_SOME_APP_CATEGORIES : AppsManageMode::ALLOW_SOME_APP_CATEGORIES;
    // A mode on ALL_APPS_ALLOWED whose blocked list becomes one category moves to
    // RESTRICT_SOME_APP_CATEGORIES with flags true, false, false, false, and the write carries
    // five fields. A mode already on that card, or an emptied list, sends the one list field.
    if (!list.isEmpty() && self->mode_->appsManageMode() != card) {
        const std::array<bool, 4> flags = flagsOf(card);
        self->mode_ = self->mode_->copyWith(Profile::Changes {
            .restrictApps = flags[0],
            .allowApps = flags[1],
            .simpleRestrictApps = flags[2],
            .simpleAllowApps = flags[3],
        });
        fields.insert(QStringLiteral("restrictApps"), flags[0]);
        fields.insert(QStringLiteral("allowApps"), flags[1]);
        fields.insert(QStringLiteral("simpleRestrictApps"), flags[2]);
        fields.insert(QStringLiteral("simpleAllowApps"), flags[3]);
    }
    // Id and service are taken out of the tab here, so the last wait needs neither self nor mode_.
    // The service is held by reference and must outlive the write.
    const QString id = self->mode_->id();
    ProfileService& profiles = self->s_.profiles;
    self->render();
    co_await ModeTabWrites::updateMode(profiles, id, std::move(fields));
}

// Reads the devices at the time of the call; a list not delivered yet counts as no devices, so no
// iOS warning shows.
bool MobileModeAppsTab::iosPresent() const
{
    const QList<Device> devices = s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    return std::any_of(devices.begin(), devices.end(), [](const Device& device) { return device.isIos(); });
}

void MobileModeAppsTab::render()
{
    if (!mode_) {
        frame_->showLoading();
        return;
    }
    // The panels follow the mode when it changes what they should show, and otherwise stay as
    // the parent left them.
    const AppsManageMode current = mode_->appsManageMode();
    // The entries must stand in the order by which panels_ and panelStates_ are indexed: advanced
    // options, blocked apps, allowed apps. Under ALL_APPS_ALLOWED none is wanted open.
    const std::array<bool, 3> wanted { current == AppsManageMode::RESTRICT_SOME_APP_CATEGORIES
            || current == AppsManageMode::ALLOW_SOME_APP_CATEGORIES,
        current == AppsManageMode::RESTRICT_SOME_APPS, current == AppsManageMode::ALLOW_SOME_APPS };
    for (size_t i = 0; i < panelStates_.size(); ++i) {
        PanelState& state = panelStates_[i];
        // Taken from the live widget, since the parent can open and close a panel without a
        // render. On the first pass there are no panels yet.
        if (panels_[i])
            state.expanded = panels_[i]->isExpanded();
        // initial remembers the last wanted state, not what the parent did. With ALL_APPS_ALLOWED
        // and the allowed panel opened by hand, its wanted value stays false and the panel stays
        // open; choosing RESTRICT_SOME_APPS then turns the blocked panel's value from false to
        // true and opens that one, with the other untouched.
        if (!panelsKnown_ || state.initial != wanted[i]) {
            state.initial = wanted[i];
            state.expanded = wanted[i];
        }
    }
    panelsKnown_ = true;

    // Both lists are made together on the first render with a mode, so testing one is enough.
    // Later renders keep the widgets and hand them the current category.
    if (!blockedLists_) {
        const auto make = [this](bool blocked) {
            const QString kind = blocked ? QStringLiteral("blocked") : QStringLiteral("allowed");
            auto* lists = new PlatformAppLists(s_.lists,
                PlatformAppLists::Binding {
                    .selectionType
                    = blocked ? AppsSelectionType::RESTRICT_APPS : AppsSelectionType::ALLOW_APPS,
                    .accent = KitPalette::color(blocked ? KitPalette::errorRed : KitPalette::tagBlue),
                    .rowIds = { QStringLiteral("tid_manage_%1_ios_apps").arg(kind),
                        QStringLiteral("tid_manage_%1_android_apps").arg(kind),
                        QStringLiteral("tid_manage_%1_windows_apps").arg(kind),
                        QStringLiteral("tid_manage_%1_macos_apps").arg(kind) },
                    .iosLimitWarning = blocked,
                    .iosLabelsPage = QStringLiteral("mode_apps"),
                },
                modeAppList(*mode_, categories_, blocked), this);
            lists->setObjectName(QStringLiteral("tid_mode_%1_apps_lists").arg(kind));
            // The handler captures the service, not the tab, and the connection ends with the tab,
            // its context object.
            AppCategoryService* categories = &s_.appCategories;
            connect(lists, &PlatformAppLists::committed, this, [categories](const AppCategory& changed) {
                ModeTabWrites::updateCategory(*categories, changed).then([] {});
            });
            return lists;
        };
        blockedLists_ = make(true);
        allowedLists_ = make(false);
    } else {
        blockedLists_->setCategory(modeAppList(*mode_, categories_, true));
        allowedLists_->setCategory(modeAppList(*mode_, categories_, false));
    }
    // The lists leave the old body before it goes.
    for (PlatformAppLists* lists : { blockedLists_, allowedLists_ }) {
        // appsCard() shows them again once they sit in the new body; setParent() leaves a widget
        // hidden.
        lists->hide();
        lists->setParent(this);
    }
    // Read before the body is taken out, because setWidget() puts the new body at its top;
    // setValue() below clamps the number if the new body is shorter.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // The old body goes later: a render runs inside its controls' own handlers.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(body());
    scroll_->verticalScrollBar()->setValue(scrolled);
    frame_->showContent(scroll_);
}

QWidget* MobileModeAppsTab::body()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("mode_apps_body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto* allowed = new QWidget;
    auto* allowedColumn = new QVBoxLayout(allowed);
    allowedColumn->setContentsMargins(0, 0, 0, 0);
    allowedColumn->addWidget(radioRow(AppsManageMode::ALL_APPS_ALLOWED, "all_allowed_title"));
    allowedColumn->addWidget(appsTabLabel(appsText("all_allowed_description_new"),
        KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey))));
    column->addWidget(
        card(AppsManageMode::ALL_APPS_ALLOWED, allowed, QStringLiteral("tid_block_all_apps_allowed")));
    column->addSpacing(12);
    column->addWidget(appsCard(true));
    column->addSpacing(12);
    column->addWidget(appsCard(false));
    column->addSpacing(8);

    auto* advanced = new QWidget;
    auto* advancedColumn = new QVBoxLayout(advanced);
    advancedColumn->setContentsMargins(0, 8, 0, 0);
    advancedColumn->setSpacing(0);
    advancedColumn->addWidget(categoriesCard(true));
    advancedColumn->addSpacing(16);
    advancedColumn->addWidget(categoriesCard(false));
    // Both category choices sit inside this one panel, which is why either of them makes render()
    // want it open.
    column->addWidget(panel(
        advancedPanel, QStringLiteral("tid_advanced_options_expandable"),
        [](bool expanded) {
            auto* header = new QWidget;
            auto* row = new QHBoxLayout(header);
            row->setContentsMargins(4, 8, 4, 8);
            row->addWidget(appsTabLabel(appsText("advanced_options"),
                KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText))));
            row->addStretch(1);
            row->addWidget(appsExpandIcon(expanded));
            return header;
        },
        advanced));
    column->addSpacing(16);
    column->addStretch(1);
    return body;
}

QWidget* MobileModeAppsTab::radioRow(AppsManageMode value, const char* title)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(radio(value));
    layout->addWidget(
        appsTabLabel(appsText(title), KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
        1);
    return row;
}

// The bool from the field is ignored: a tap on the chosen radio sets the same choice again rather
// than switching it off, so one of the five stays chosen.
QWidget* MobileModeAppsTab::radio(AppsManageMode value)
{
    auto* field = new RadioField(RadioField::Params {
        .value = mode_ && mode_->appsManageMode() == value,
        .onChanged = [this, value](bool) { setAppsManageMode(value); },
        .activeColor = appsCardColour(value),
    });
    field->setObjectName(QStringLiteral("tid_apps_manage_mode_") + valueName(value));
    return field;
}

// The whole card is a tap area for its choice, and the tap widget, not the frame, is what the
// caller adds to its layout. The border keeps its colour in either state: full when current, at a
// tenth of the opacity otherwise.
QWidget* MobileModeAppsTab::card(AppsManageMode value, QWidget* content, const std::optional<QString>& id)
{
    const bool current = mode_ && mode_->appsManageMode() == value;
    QColor border = appsCardColour(value);
    if (!current)
        border.setAlphaF(0.1);
    auto* frame = new RoundedBox(KitPalette::color(KitPalette::white), border, 16);
    frame->setObjectName(QStringLiteral("apps_mode_card"));
    frame->setProperty("current", current);
    frame->setContentsMargins(1, 1, 1, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
    auto* tap = new InkWellT(
        frame, [this, value] { setAppsManageMode(value); },
        id.value_or(QStringLiteral("tid_apps_card_") + valueName(value)));
    tap->setBorderRadius(16);
    return tap;
}

// Each render makes new panels, so the open state comes from panelStates_, and the new widget is
// noted in panels_ for the next render to read.
StyledExpandablePanel* MobileModeAppsTab::panel(
    Panel which, const QString& id, std::function<QWidget*(bool expanded)> header, QWidget* content)
{
    auto* made = new StyledExpandablePanel(id, panelStates_[which].expanded, std::move(header), content);
    panels_[which] = made;
    return made;
}

QWidget* MobileModeAppsTab::panelHeader(
    AppsManageMode value, const char* title, const char* subtitle, bool expanded)
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(radio(value));
    row->addWidget(
        appsTabLabel(appsText(title), KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
        1);
    row->addWidget(appsExpandIcon(expanded));
    column->addLayout(row);
    column->addWidget(appsTabLabel(
        appsText(subtitle), KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey))));
    return header;
}

// Needs both lists to exist and to have left the old body, which render() sees to before it calls
// body().
QWidget* MobileModeAppsTab::appsCard(bool blocked)
{
    const AppsManageMode value
        = blocked ? AppsManageMode::RESTRICT_SOME_APPS : AppsManageMode::ALLOW_SOME_APPS;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 16);
    PlatformAppLists* lists = blocked ? blockedLists_ : allowedLists_;
    column->addWidget(lists);
    lists->show();
    if (!blocked) {
        column->addWidget(alwaysAllowedAppsSection());
        // The always allowed apps count toward the limit here, as they are allowed as well: 20 of
        // them and 31 in the list make 51 and bring the warning. For the blocked list the
        // binding's iosLimitWarning is set instead.
        const int count
            = (alwaysAllowed_ ? alwaysAllowed_->iOSAppsCount() : 0) + lists->category().iOSAppsCount();
        if (iosPresent() && count > iosLimit)
            column->addWidget(iosWarning(QStringLiteral("tid_ios_warning_allowed_apps")));
    }
    const char* title = blocked ? "block_some_apps_title" : "allow_some_apps_title";
    const char* subtitle = blocked ? "block_some_apps_subtitle" : "allow_some_apps_subtitle";
    // The header function keeps the two text pointers; they point to string literals, which last
    // as long as the program.
    StyledExpandablePanel* expandable = panel(
        blocked ? blockAppsPanel : allowAppsPanel,
        blocked ? QStringLiteral("tid_block_some_apps_expandable")
                : QStringLiteral("tid_allow_some_apps_expandable"),
        [this, value, title, subtitle](
            bool expanded) { return panelHeader(value, title, subtitle, expanded); },
        content);
    return card(value, expandable);
}

// Needs a known mode, whose fields hold category ids. Walking categories_ instead of the ids gives
// the names in the order of categories_ and drops ids that match no category there. So a mode with
// unmatched ids alone shows the empty state with its add button.
QWidget* MobileModeAppsTab::categoriesCard(bool blocked)
{
    const AppsManageMode value
        = blocked ? AppsManageMode::RESTRICT_SOME_APP_CATEGORIES : AppsManageMode::ALLOW_SOME_APP_CATEGORIES;
    const QStringList& ids = blocked ? mode_->fields().blockedCategories : mode_->fields().allowedCategories;
    QList<AppCategory> chosen;
    QStringList names;
    for (const AppCategory& category : categories_) {
        if (ids.contains(category.id())) {
            chosen.append(category);
            names.append(category.displayName());
        }
    }
    const QString kind = blocked ? QStringLiteral("restricted") : QStringLiteral("allowed");
    const auto select = [this, blocked] {
        (blocked ? selectRestrictedCategories() : selectAllowedCategories()).then([] {});
    };
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, blocked ? 16 : 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->addWidget(radio(value));
    row->addWidget(appsTabLabel(appsText(blocked ? "restrict_apps_title" : "allow_apps_title"),
                       KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText))),
        1);
    if (!chosen.isEmpty()) {
        row->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::edit, appsCardColour(value)),
            .onPressed = select,
            .tooltip = appsPageText("global", "edit"),
            .id = QStringLiteral("tid_edit_%1_categories").arg(kind),
        }));
    }
    column->addLayout(row);
    const QList<Device> devices = s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    if (!chosen.isEmpty()) {
        column->addWidget(appsTabLabel(names.join(QStringLiteral(", ")),
            KitTextStyle::boldFace(15, KitPalette::color(KitPalette::black)),
            QStringLiteral("tid_%1_category_names").arg(kind)));
        column->addWidget(appsTagsOf(chosen, devices, appsCardColour(value), std::nullopt,
            QStringLiteral("tid_%1_categories_tag_").arg(kind)));
        int ios = 0;
        for (const AppCategory& category : chosen)
            ios += category.iOSAppsCount();
        // Always allowed apps are not counted for the restricting choice, while the allowing one
        // adds them below.
        if (blocked && iosPresent() && ios > iosLimit)
            column->addWidget(iosWarning(QStringLiteral("tid_ios_warning_restricted_categories")));
    } else {
        column->addWidget(appsTabLabel(appsText("no_categories_selected"),
            KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey)),
            QStringLiteral("tid_no_%1_categories").arg(kind)));
        const char* key = blocked ? "add_restricted_categories" : "add_allowed_categories";
        column->addWidget(new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("mode_apps::") + QString::fromLatin1(key),
            .onPressed = select,
            .styles = blocked ? ButtonStyles::DANGER_OUTLINED() : ButtonStyles::PRIMARY_OUTLINED(),
            .text = appsText(key),
        }));
    }
    if (!blocked) {
        column->addSpacing(8);
        column->addWidget(alwaysAllowedAppsSection());
        // Runs with no category chosen too, when the always allowed apps alone can pass the limit.
        int ios = alwaysAllowed_ ? alwaysAllowed_->iOSAppsCount() : 0;
        for (const AppCategory& category : chosen)
            ios += category.iOSAppsCount();
        if (iosPresent() && ios > iosLimit)
            column->addWidget(iosWarning(QStringLiteral("tid_ios_warning_allowed_categories")));
    }
    return card(value, content);
}

// Called twice for each body, once for either allowing card, and makes a separate widget each time
// because a widget has one parent.
QWidget* MobileModeAppsTab::alwaysAllowedAppsSection()
{
    auto* section
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16);
    // Without an always allowed category the callers still get a widget to add, but one of no
    // height.
    if (!alwaysAllowed_) {
        section->setFixedHeight(0);
        return section;
    }
    const QColor green = KitPalette::color(KitPalette::switchGreen);
    section->setObjectName(QStringLiteral("tid_always_allowed_apps_section"));
    section->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->addWidget(MaterialIconFont::label(char32_t(alwaysAllowed_->icon()), green, 22));
    row->addWidget(appsTabLabel(appsPageText("drawer_mobile", "manage_always_allowed_apps"),
                       KitTextStyle::boldFace(15, green)),
        1);
    // The dialog's result is ignored; the section is redrawn when listOfAppCategories next
    // delivers.
    row->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::edit, green),
        .onPressed =
            [this] {
                ScreenOpeners::shared()
                    .openView(this, QStringLiteral("AlwaysAllowedAppCategoryDialog"), {},
                        ScreenOpeners::Presentation::popup)
                    .then([](const std::optional<QVariant>&) {});
            },
        .tooltip = appsPageText("global", "edit"),
        .id = QStringLiteral("tid_edit_always_allowed_apps"),
    }));
    column->addLayout(row);
    column->addWidget(new MarkdownText(MarkdownText::Params {
        .text = appsPageText("page_app_categories", "always_allowed_apps_dialog_short_description"),
        .style = KitTextStyle::regular(13, KitPalette::color(KitPalette::descriptionGrey)),
    }));
    const QList<Device> devices = s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    column->addWidget(appsTagsOf({ *alwaysAllowed_ }, devices, KitPalette::color(KitPalette::white), green,
        QStringLiteral("tid_always_allowed_tag_")));
    return section;
}

QWidget* MobileModeAppsTab::iosWarning(const QString& id)
{
    return new WarningLabel(appsText("max_50_ios_apps_allowed"), KitPalette::color(KitPalette::errorRed),
        std::nullopt, Qt::AlignCenter, id);
}

} // namespace zentavo

#include "moc_mobile_mode_apps_tab.cpp"

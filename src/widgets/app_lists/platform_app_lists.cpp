#include "widgets/app_lists/platform_app_lists.h"

#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/device.h"
#include "model/os_image.h"
#include "widgets/app_lists/app_lists_services.h"
#include "widgets/app_lists/select_apps_dialog.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/images/image_u.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
QString appListsText(const char* key)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).text();
}

// A count of apps, categories or websites in the form for `count`.
QString appListsCount(const char* key, qint64 count)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).countText(count);
}

QString appListsBoldStyle(const QColor& colour)
{
    return QStringLiteral("font-size:12px;font-weight:700;color:%1;").arg(colour.name());
}
} // namespace

PlatformAppLists::PlatformAppLists(
    const AppListsServices& services, Binding binding, AppCategory category, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , binding_(std::move(binding))
    , category_(std::move(category))
{
    setObjectName(QStringLiteral("PlatformAppLists"));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    render();
}

void PlatformAppLists::setCategory(AppCategory category)
{
    category_ = std::move(category);
    render();
}

QList<Device> PlatformAppLists::devices() const
{
    return s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
}

bool PlatformAppLists::hasDevice(PlatformEnum platform) const
{
    const QList<Device> all = devices();
    return std::any_of(
        all.begin(), all.end(), [platform](const Device& d) { return d.getPlatform() == platform; });
}

bool PlatformAppLists::iosLimitPassed(const AppCategory& category, bool iosPresent)
{
    return iosPresent && category.iOSAppsCount() > 50;
}

const QList<AppIdentifier>& PlatformAppLists::listOf(const AppCategory& category, PlatformEnum platform)
{
    switch (platform) {
    case PlatformEnum::IOS:
        return category.fields().iosApps;
    case PlatformEnum::ANDROID:
        return category.fields().androidApps;
    case PlatformEnum::MACOS:
        return category.fields().macOSApps;
    default:
        return category.fields().windowsApps;
    }
}

QString PlatformAppLists::manualWord(PlatformEnum platform)
{
    switch (platform) {
    case PlatformEnum::ANDROID:
        return QStringLiteral("Android");
    case PlatformEnum::MACOS:
        return QStringLiteral("Darwin");
    case PlatformEnum::WINDOWS:
        return QStringLiteral("Win32");
    default:
        return QString();
    }
}

QString PlatformAppLists::platformTitle(PlatformEnum platform)
{
    const char* key = platform == PlatformEnum::IOS ? "ios"
        : platform == PlatformEnum::ANDROID         ? "android"
        : platform == PlatformEnum::MACOS           ? "macos"
                                                    : "windows";
    return LocKey(QStringLiteral("app_constants"), QString::fromLatin1(key)).text();
}

QString PlatformAppLists::shownTitle(PlatformEnum platform) const
{
    if (platform != PlatformEnum::WINDOWS)
        return platformTitle(platform);
    const QList<Device> all = devices();
    const bool anyLinux
        = std::any_of(all.begin(), all.end(), [](const Device& device) { return device.runsLinux(); });
    return anyLinux ? Device::desktopTitle(all) : platformTitle(platform);
}

AppCategory PlatformAppLists::cleared(const AppCategory& category, PlatformEnum platform)
{
    AppCategory::Changes changes;
    switch (platform) {
    case PlatformEnum::IOS:
        changes.iosApps = QList<AppIdentifier> {};
        break;
    case PlatformEnum::ANDROID:
        changes.androidApps = QList<AppIdentifier> {};
        break;
    case PlatformEnum::MACOS:
        changes.macOSApps = QList<AppIdentifier> {};
        break;
    default:
        changes.windowsApps = QList<AppIdentifier> {};
        break;
    }
    return category.copyWith(changes);
}

AppCategory PlatformAppLists::picked(
    const AppCategory& category, PlatformEnum platform, const SelectAppsResult& result)
{
    const QString word = manualWord(platform);
    QList<ManualApp> manual;
    for (const ManualApp& app : category.fields().manualApps) {
        if (app.platform() != word)
            manual.append(app);
    }
    for (const ManualApp& app : result.manualApps)
        manual.append(app.copyWith(ManualApp::Changes { .platform = word }));
    AppCategory::Changes changes;
    changes.manualApps = manual;
    switch (platform) {
    case PlatformEnum::ANDROID:
        changes.androidApps = result.apps;
        break;
    case PlatformEnum::MACOS:
        changes.macOSApps = result.apps;
        break;
    default:
        changes.windowsApps = result.apps;
        break;
    }
    return category.copyWith(changes);
}

AppCategory PlatformAppLists::withListsOf(const AppCategory& category, const AppCategory& lists)
{
    AppCategory::Changes changes;
    changes.iosApps = lists.fields().iosApps;
    changes.androidApps = lists.fields().androidApps;
    changes.macOSApps = lists.fields().macOSApps;
    changes.windowsApps = lists.fields().windowsApps;
    changes.manualApps = lists.fields().manualApps;
    return category.copyWith(changes);
}

void PlatformAppLists::render()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(platforms.size()); ++i) {
        rows_->addWidget(platformRow(i));
        if (platforms[size_t(i)] == PlatformEnum::IOS && binding_.iosLimitWarning
            && iosLimitPassed(category_, isIosDevices()))
            rows_->addWidget(new WarningLabel(appListsText("max_50_ios_apps_allowed"),
                KitPalette::color(KitPalette::errorRed), std::nullopt, Qt::AlignCenter,
                QStringLiteral("tid_max_50_ios_apps_allowed")));
        rows_->addWidget(drawCleanButton(platforms[size_t(i)], category_));
    }
}

QWidget* PlatformAppLists::platformRow(int index)
{
    const PlatformEnum platform = platforms[size_t(index)];
    const bool present = hasDevice(platform);
    const QColor grey = KitPalette::color(KitPalette::mutedGrey);
    QList<QWidget*> lines;
    auto* title = new PlainLabel(shownTitle(platform));
    title->setStyleSheet(QStringLiteral("font-weight:700;color:%1;")
                             .arg(present ? KitPalette::color(KitPalette::darkText).name() : grey.name()));
    lines.append(title);
    if (!present) {
        auto* missing
            = new PlainLabel(StringExtensions::inject(appListsText("you_havent_logged_into"), title->text()));
        missing->setObjectName(QStringLiteral("tid_not_logged_into_") + valueName(platform));
        missing->setWordWrap(false);
        KitInk::apply(missing, grey);
        lines.append(missing);
    } else if (platform == PlatformEnum::IOS) {
        lines.append(iosSummary(binding_.accent));
    } else {
        lines.append(drawAppNames(listOf(category_, platform), binding_.accent,
            platform == PlatformEnum::ANDROID && binding_.showIcons));
    }
    QWidget* icon = nullptr;
    const std::optional<QString> asset
        = platform == PlatformEnum::WINDOWS && Device::desktopsRunLinux(devices())
        ? std::optional<QString>(OsImage::linuxAsset)
        : OsImage::assetFor(platform);
    if (asset)
        icon = ImageU::asset(*asset, { .color = QColor(Qt::white), .height = 20, .width = 20 });
    QPointer<PlatformAppLists> self(this);
    return new StyledSectionButton(StyledSectionButton::Params {
        .id = binding_.rowIds[size_t(index)],
        .iconWidget = icon,
        .iconColor = present ? binding_.accent : grey,
        .children = lines,
        .onTap =
            [self, platform] {
                if (self)
                    self->onPressedManageApps(platform, self->category_, self->binding_.selectionType)
                        .then([] {});
            },
    });
}

QWidget* PlatformAppLists::iosSummary(const QColor& colour) const
{
    QString text = appListsCount("ios_apps_label", category_.iOSAppsCount());
    if (const int categories = category_.iOSAppCategoriesCount(); categories >= 1)
        text += QStringLiteral(", ")
            + LocKey(binding_.iosLabelsPage, QStringLiteral("ios_categories_label")).countText(categories);
    if (const int domains = category_.iOSWebDomainsCount(); domains >= 1)
        text += QStringLiteral(", ")
            + LocKey(binding_.iosLabelsPage, QStringLiteral("ios_domains_label")).countText(domains);
    auto* label = new PlainLabel(text);
    label->setObjectName(QStringLiteral("tid_ios_summary"));
    label->setStyleSheet(appListsBoldStyle(colour));
    return label;
}

QWidget* PlatformAppLists::drawAppNames(
    const QList<AppIdentifier>& apps, const QColor& colour, bool showIcons) const
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("app_names"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (apps.isEmpty()) {
        auto* none = new PlainLabel(appListsCount("apps_button", 0));
        none->setStyleSheet(appListsBoldStyle(colour));
        row->addWidget(none);
        row->addStretch(1);
        return box;
    }
    const int shown = int(std::min<qsizetype>(apps.size(), 2));
    for (int i = 0; i < shown; ++i) {
        const AppIdentifier& app = apps.at(i);
        if (showIcons)
            row->addWidget(new AndroidAppIcon(app.identifier(), 18));
        QString text = app.name().value_or(app.identifier());
        if (i + 1 < shown)
            text += QStringLiteral(",");
        auto* name = new PlainLabel(text);
        name->setObjectName(QStringLiteral("app_name"));
        name->setStyleSheet(appListsBoldStyle(colour));
        row->addWidget(name);
    }
    if (apps.size() > 2) {
        row->addWidget(new StatusBadge(StatusBadge::Params {
            .text = StringExtensions::inject(appListsText("plus_more"), qint64(apps.size() - 2)),
            .color = colour,
            .id = QStringLiteral("tid_plus_more"),
        }));
    }
    row->addStretch(1);
    return box;
}

QWidget* PlatformAppLists::drawCleanButton(PlatformEnum platform, const AppCategory& category)
{
    if (listOf(category, platform).isEmpty()) {
        auto* empty = new QWidget;
        empty->setFixedSize(0, 0);
        return empty;
    }
    const QColor red = KitPalette::color(KitPalette::errorRed);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(4, 2, 4, 2);
    line->setSpacing(4);
    auto* icon = new QLabel;
    icon->setPixmap(KitIcons::icon(KitIcons::Kind::Delete, red).pixmap(16, 16));
    auto* text = new PlainLabel(appListsText("clear"));
    KitInk::apply(text, red);
    line->addWidget(icon);
    line->addWidget(text);
    QPointer<PlatformAppLists> self(this);
    auto* link = new InkWellT(
        content,
        [self, platform, category] {
            if (self)
                Q_EMIT self->committed(cleared(category, platform));
        },
        QStringLiteral("tid_clear_apps_") + valueName(platform));
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 4);
    row->addStretch(1);
    row->addWidget(link);
    return holder;
}

QCoro::Task<void> PlatformAppLists::onPressedManageApps(
    PlatformEnum platform, AppCategory category, std::optional<AppsSelectionType> selectionType)
{
    if (!hasDevice(platform)) {
        const QString name = title(platform);
        co_await showInformation(StringExtensions::inject(appListsText("platform_not_supported_title"), name),
            StringExtensions::inject(
                StringExtensions::inject(appListsText("platform_not_supported_message"), name), name));
        co_return;
    }
    if (platform == PlatformEnum::IOS && !SecurePlatform::isIOS()) {
        // iOS lists are chosen on the parent's iOS device only.
        co_await showInformation(
            appListsText("ios_button_tooltip_title"), appListsText("ios_button_tooltip_description"));
        co_return;
    }
    switch (platform) {
    case PlatformEnum::ANDROID:
        co_await androidSelectApps(category, selectionType);
        break;
    case PlatformEnum::MACOS:
        co_await macosSelectApps(category, selectionType);
        break;
    case PlatformEnum::WINDOWS:
        co_await windowsSelectApps(category, selectionType);
        break;
    default:
        break;
    }
}

QCoro::Task<void> PlatformAppLists::showInformation(QString title, QString message)
{
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = title,
        .message = message,
        .seconds = 10,
        .showCancel = false,
        .showClose = false,
    });
    // Named by a property: the dialog's object name carries its look.
    dialog->setProperty("noticeId", QStringLiteral("app_lists_information"));
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(showing);
}

QCoro::Task<void> PlatformAppLists::androidSelectApps(
    AppCategory category, std::optional<AppsSelectionType> selectionType)
{
    co_await selectApps(PlatformEnum::ANDROID, std::move(category), selectionType);
}

QCoro::Task<void> PlatformAppLists::macosSelectApps(
    AppCategory category, std::optional<AppsSelectionType> selectionType)
{
    co_await selectApps(PlatformEnum::MACOS, std::move(category), selectionType);
}

QCoro::Task<void> PlatformAppLists::windowsSelectApps(
    AppCategory category, std::optional<AppsSelectionType> selectionType)
{
    co_await selectApps(PlatformEnum::WINDOWS, std::move(category), selectionType);
}

QCoro::Task<void> PlatformAppLists::selectApps(
    PlatformEnum platform, AppCategory category, std::optional<AppsSelectionType> selectionType)
{
    QPointer<PlatformAppLists> self(this);
    QList<Device> platformDevices;
    for (const Device& device : devices()) {
        if (device.getPlatform() == platform)
            platformDevices.append(device);
    }
    const QString word = manualWord(platform);
    QList<ManualApp> offered;
    for (const ManualApp& app : category.fields().manualApps) {
        if (app.platform() == word)
            offered.append(app);
    }
    SelectAppsDialog::Params params {
        .devices = platformDevices,
        .selectedApps = listOf(category, platform),
        .manualApps = offered,
    };
    if (selectionType) {
        params.title = AppsSelection::title(*selectionType,
            platform == PlatformEnum::WINDOWS ? shownTitle(platform) : zentavo::title(platform));
        params.titleColor = AppsSelection::colour(*selectionType);
    } else {
        const char* key = platform == PlatformEnum::ANDROID ? "android_dialog_title"
            : platform == PlatformEnum::MACOS               ? "macos_dialog_title"
                                                            : "windows_dialog_title";
        const QString shown = shownTitle(platform);
        // PCs that run Linux are named so; the key's text names Windows.
        params.title = platform == PlatformEnum::WINDOWS && shown != platformTitle(platform)
            ? StringExtensions::inject(appListsText("desktop_dialog_title"), shown)
            : appListsText(key);
        params.subtitle = StringExtensions::inject(appListsText("dialog_subtitle"), category.displayName());
    }
    auto* dialog = new SelectAppsDialog(s_, std::move(params));
    auto result = std::make_shared<std::optional<SelectAppsResult>>();
    connect(dialog, &SelectAppsDialog::applied, dialog, [result](const SelectAppsResult& r) { *result = r; });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInModalBottomSheet(this, dialog);
    co_await std::move(showing);
    if (!self || !*result)
        co_return;
    Q_EMIT self->committed(picked(category, platform, **result));
}

} // namespace zentavo

#include "moc_platform_app_lists.cpp"

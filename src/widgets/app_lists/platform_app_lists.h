#pragma once

#include "foundation/platform_enum.h"
#include "model/app_category.h"
#include "widgets/app_lists/apps_selection_type.h"
#include "widgets/app_lists/select_apps_result.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <array>
#include <optional>

class QVBoxLayout;

namespace zentavo {

struct AppListsServices;
class Device;

// The four per-platform app lists of one app category (iOS, Android, Windows, macOS): a row per
// platform with the summary of its list, a "clear" link under a non-empty list, and the picker
// of the platform's apps. What a screen edits is its binding: the category, the selection type
// (a mode's block or allow list, or none), the accent colour, the rows' test ids, whether
// Android names show their icons, and the commit, which leaves as committed(): the owner stores
// the changed category or keeps it as its working copy and hands it back with setCategory().
class PlatformAppLists : public QWidget {
    Q_OBJECT

public:
    struct Binding {
        std::optional<AppsSelectionType> selectionType {};
        QColor accent {};
        // iOS, Android, Windows, macOS.
        std::array<QString, 4> rowIds {};
        bool showIcons = false;
        // Under the iOS row while the family has an iOS device and the category holds more
        // than 50 iOS apps.
        bool iosLimitWarning = false;
        // The page of the iOS summary's categories and domains labels.
        QString iosLabelsPage = QStringLiteral("page_app_categories");
    };

    // The four platforms in the order of their rows.
    static constexpr std::array<PlatformEnum, 4> platforms { PlatformEnum::IOS, PlatformEnum::ANDROID,
        PlatformEnum::WINDOWS, PlatformEnum::MACOS };

    PlatformAppLists(
        const AppListsServices& services, Binding binding, AppCategory category, QWidget* parent = nullptr);

    const AppCategory& category() const { return category_; }
    // Shows this category's lists.
    void setCategory(AppCategory category);
    // The category the next press and picker work on, without drawing the rows again: for the
    // owner's changes the rows do not show (a name being typed).
    void keepCategory(AppCategory category) { category_ = std::move(category); }

    // Whether the family has a device of the platform, read from the hub now.
    bool isIosDevices() const { return hasDevice(PlatformEnum::IOS); }
    bool isAndroidDevices() const { return hasDevice(PlatformEnum::ANDROID); }
    bool isWindowsDevices() const { return hasDevice(PlatformEnum::WINDOWS); }
    bool isMacosDevices() const { return hasDevice(PlatformEnum::MACOS); }
    bool hasDevice(PlatformEnum platform) const;
    // Whether the limit of 50 iOS apps is passed while an iOS device exists.
    static bool iosLimitPassed(const AppCategory& category, bool iosPresent);

    // The one-line summary of a list, in the colour.
    QWidget* drawAppNames(
        const QList<AppIdentifier>& apps, const QColor& colour, bool showIcons = false) const;
    // The platform's clear link, or an empty placeholder for an empty list.
    QWidget* drawCleanButton(PlatformEnum platform, const AppCategory& category);
    // The action of a platform's row.
    QCoro::Task<void> onPressedManageApps(
        PlatformEnum platform, AppCategory category, std::optional<AppsSelectionType> selectionType);

    // The category with the platform's list emptied; manual apps stay.
    static AppCategory cleared(const AppCategory& category, PlatformEnum platform);
    // The category with what a picker returned: the platform's list replaced, the other
    // platforms' manual apps kept first and the returned ones tagged with the platform's word.
    static AppCategory picked(
        const AppCategory& category, PlatformEnum platform, const SelectAppsResult& result);
    // `category` with the five lists of `lists`, everything else kept.
    static AppCategory withListsOf(const AppCategory& category, const AppCategory& lists);
    // The list a platform edits, and the word its manual apps carry ("" for iOS).
    static const QList<AppIdentifier>& listOf(const AppCategory& category, PlatformEnum platform);
    static QString manualWord(PlatformEnum platform);
    // The platform's title text ("app_constants").
    static QString platformTitle(PlatformEnum platform);
    // The title the family's devices call for: for the Windows platform the systems the PCs
    // really run ("Linux", or "Windows / Linux") once one of them runs Linux.
    QString shownTitle(PlatformEnum platform) const;

Q_SIGNALS:
    void committed(const AppCategory& category);

private:
    void render();
    QWidget* platformRow(int index);
    QWidget* iosSummary(const QColor& colour) const;
    QCoro::Task<void> androidSelectApps(AppCategory category, std::optional<AppsSelectionType> selectionType);
    QCoro::Task<void> macosSelectApps(AppCategory category, std::optional<AppsSelectionType> selectionType);
    QCoro::Task<void> windowsSelectApps(AppCategory category, std::optional<AppsSelectionType> selectionType);
    QCoro::Task<void> selectApps(
        PlatformEnum platform, AppCategory category, std::optional<AppsSelectionType> selectionType);
    QCoro::Task<void> showInformation(QString title, QString message);
    QList<Device> devices() const;

    const AppListsServices& s_;
    Binding binding_;
    AppCategory category_;
    QVBoxLayout* rows_ = nullptr;
};

} // namespace zentavo

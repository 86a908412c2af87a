#pragma once

#include "model/app_category.h"
#include "model/apps_manage_mode.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

class PlatformAppLists;
class StyledExpandablePanel;
struct ModesServices;

// The mode's apps tab: five cards choose how the mode treats applications (all allowed, block or
// allow some apps, block or allow some app categories). The app cards edit the mode's own two
// app lists (categories "<mode>_blocked_apps" and "<mode>_allowed_apps", made private on their
// first commit), the category cards the mode's chosen categories, and the allow cards show the
// account's always-allowed apps. Every choice is written at once and shown before the store
// answers; a failed write shows the store's message, and the next delivery shows what is stored.
// Cards, radios and panels follow the stored mode as it arrives from the hub.
class MobileModeAppsTab : public QWidget {
    Q_OBJECT

public:
    MobileModeAppsTab(const ModesServices& services, QString modeId, QWidget* parent = nullptr);
    ~MobileModeAppsTab() override;

    const std::optional<Profile>& shownMode() const { return mode_; }
    const QList<AppCategory>& categories() const { return categories_; }
    const std::optional<AppCategory>& alwaysAllowedCategory() const { return alwaysAllowed_; }

    void setProfiles(const std::optional<QList<Profile>>& modes);
    void setAppCategories(const std::optional<QList<AppCategory>>& categories);
    // Shows the value at once and writes the mode's four app flags.
    void setAppsManageMode(AppsManageMode value);
    QCoro::Task<void> selectRestrictedCategories();
    QCoro::Task<void> selectAllowedCategories();

    // The four flags a choice writes: restrictApps, allowApps, simpleRestrictApps, simpleAllowApps.
    static std::array<bool, 4> flagsOf(AppsManageMode value);
    // The mode's own app list: the stored category, or an unsaved private one named after the mode.
    static AppCategory modeAppList(const Profile& mode, const QList<AppCategory>& categories, bool blocked);

private:
    // The open state of a panel as the mode decides it, and as the parent last left it.
    struct PanelState {
        bool initial = false;
        bool expanded = false;
    };
    enum Panel { advancedPanel, blockAppsPanel, allowAppsPanel };

    QCoro::Task<void> selectCategories(bool blocked);
    void render();
    QWidget* body();
    QWidget* card(AppsManageMode value, QWidget* content, const std::optional<QString>& id = std::nullopt);
    QWidget* radio(AppsManageMode value);
    QWidget* radioRow(AppsManageMode value, const char* title);
    QWidget* appsCard(bool blocked);
    QWidget* categoriesCard(bool blocked);
    QWidget* alwaysAllowedAppsSection();
    QWidget* iosWarning(const QString& id);
    bool iosPresent() const;
    QWidget* panelHeader(AppsManageMode value, const char* title, const char* subtitle, bool expanded);
    StyledExpandablePanel* panel(
        Panel which, const QString& id, std::function<QWidget*(bool expanded)> header, QWidget* content);

    const ModesServices& s_;
    QString modeId_;
    std::optional<Profile> mode_;
    QList<AppCategory> categories_;
    std::optional<AppCategory> alwaysAllowed_;

    std::array<PanelState, 3> panelStates_ {};
    std::array<QPointer<StyledExpandablePanel>, 3> panels_ {};
    bool panelsKnown_ = false;
    ScreenFrame* frame_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // Kept across renders: a picker they opened outlives a delivery.
    PlatformAppLists* blockedLists_ = nullptr;
    PlatformAppLists* allowedLists_ = nullptr;
};

} // namespace zentavo

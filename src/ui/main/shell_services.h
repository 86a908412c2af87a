#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

class AppSharedPreferences;
class DesktopNativeMethods;
class GlobalDataHolder;
class LogService;
class OnlineStatusSource;
class SelectedDependenciesService;
class TrackingService;
class UserService;
struct UpdateNoticeServices;

// What the parent's dashboard shell reads and calls, filled by the app's page makers (tests
// fill it from their rigs). The engine and the host are absent where no desktop host runs.
struct ShellServices {
    // Another feature's screen, dialog or part, built by its class name with its arguments;
    // `dialog` when it is shown in a popup or a sheet (it then closes itself).
    using View = std::function<std::unique_ptr<QWidget>(
        const QString& screen, const DocumentMap& arguments, bool dialog)>;

    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    UserService& users;
    AppSharedPreferences& preferences;
    LogService& log;
    const UpdateNoticeServices& updateNotice;
    View view;
    const OnlineStatusSource* online = nullptr;
    TrackingService* tracking = nullptr;
    DesktopNativeMethods* native = nullptr;
};

} // namespace zentavo

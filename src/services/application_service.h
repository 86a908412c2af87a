#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/android_app_info.h"
#include "model/application.h"
#include "model/desktop_application.h"
#include "model/mobile_application.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class FirestoreProvider;
class LogService;

// The applications devices report ("devices"/d/"applications" and "mobile_applications")
// and the facts of Android packages ("android_apps"), with a cache of the packages found that
// lasts as long as the program. Independent of the selected account: every call names the
// device.
class ApplicationService {
public:
    static constexpr int batchSize = 490;
    static constexpr int catalogueSliceSize = 30;

    ApplicationService(FirestoreProvider& provider, LogService& log);

    // Whole-document writes of devices/{deviceId}/applications/{id}, 490 to a batch, all
    // committed without waiting for each other; the outcome is the first failure (each one
    // logged) or success once every batch has committed. An empty list writes nothing.
    [[nodiscard]] QCoro::Task<Outcome<void>> uploadDesktopApplicationsNew(
        QList<DesktopApplication> applications, QString deviceId);
    // The device's desktop applications, live; unreadable documents logged and left out. An
    // ended stream when the query cannot be made.
    Stream<QList<DesktopApplication>> desktopApplicationsStream(const QString& deviceId) const;
    // Read once. A read that cannot be issued is logged and gives an empty list; a read that
    // fails later gives its error.
    [[nodiscard]] QCoro::Task<Outcome<QList<Application>>> desktopApplicationsFuture(QString deviceId);
    [[nodiscard]] QCoro::Task<Outcome<QList<MobileApplication>>> mobileApplicationsFuture(QString deviceId);
    // The packages the cache or the catalogue knows; unknown ones are read in slices of 30
    // ids, all at once. A failure is logged and what was found is given.
    QCoro::Task<QHash<QString, AndroidAppInfo>> androidAppsInfoFuture(QStringList packageIds);
    QCoro::Task<std::optional<AndroidAppInfo>> androidAppInfoFuture(QString packageId);

    // Packages cached so far.
    qsizetype cachedPackages() const { return androidCache_.size(); }

private:
    std::optional<CollectionReference> deviceApplications(const QString& deviceId, const QString& name) const;
    template <class T, class Read>
    QCoro::Task<Outcome<QList<T>>> readOnce(QString deviceId, QString name, QString methodName, Read read);

    std::shared_ptr<DocumentDatabase> database_;
    LogService& log_;
    CollectionReference deviceCollection_;
    QHash<QString, AndroidAppInfo> androidCache_;
};

} // namespace zentavo

#include "model/app_category.h"

#include "foundation/document_cast.h"
#include "foundation/text_form.h"
#include "model/material_icon.h"
#include "model/own_text.h"
#include "model/record_reading.h"

#include <algorithm>

namespace zentavo {

namespace {
template <class T> QList<T> listOf(const DocumentMap& data, const QString& key)
{
    return RecordReading::optionalOf<QList<T>>(data, key).value_or(QList<T>());
}

int countPrefixed(const QList<AppIdentifier>& apps, const QString& prefix)
{
    return static_cast<int>(std::count_if(apps.begin(), apps.end(),
        [&](const AppIdentifier& app) { return app.identifier().startsWith(prefix); }));
}
} // namespace

AppCategory::AppCategory(QString id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
    if (!f_.icon)
        f_.icon = f_.defaultAppCategory == alwaysAllowed ? MaterialIcon::checkCircleOutline
                                                         : MaterialIcon::starOutline;
}

AppCategory AppCategory::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    Fields f;
    f.name = optionalOf<QString>(data, QStringLiteral("name")).value_or(QString());
    f.defaultAppCategory = optionalOf<QString>(data, QStringLiteral("defaultAppCategory"));
    f.iosApps = listOf<AppIdentifier>(data, QStringLiteral("iosApps"));
    f.androidApps = listOf<AppIdentifier>(data, QStringLiteral("androidApps"));
    f.macOSApps = listOf<AppIdentifier>(data, QStringLiteral("macOSApps"));
    f.windowsApps = listOf<AppIdentifier>(data, QStringLiteral("windowsApps"));
    f.manualApps = listOf<ManualApp>(data, QStringLiteral("manualApps"));
    if (data.contains(QStringLiteral("icon")))
        f.icon = RecordReading::required<qint64>(data, QStringLiteral("icon"));
    f.localizedName = optionalOf<QString>(data, QStringLiteral("localizedName")).value_or(QString());
    f.isPrivate = optionalOf<bool>(data, QStringLiteral("private")).value_or(false);
    return AppCategory(documentId, std::move(f));
}

DocumentMap AppCategory::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("defaultAppCategory"), toDocumentValue(f_.defaultAppCategory) },
        { QStringLiteral("iosApps"), toDocumentValue(f_.iosApps) },
        { QStringLiteral("androidApps"), toDocumentValue(f_.androidApps) },
        { QStringLiteral("macOSApps"), toDocumentValue(f_.macOSApps) },
        { QStringLiteral("windowsApps"), toDocumentValue(f_.windowsApps) },
        { QStringLiteral("manualApps"), toDocumentValue(f_.manualApps) },
        { QStringLiteral("icon"), icon() },
        { QStringLiteral("localizedName"), f_.localizedName },
        { QStringLiteral("private"), f_.isPrivate },
    };
}

AppCategory AppCategory::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.localizedName)
        f.localizedName = *c.localizedName;
    f.name = OwnText::stored(c.name, f_.name, f.localizedName);
    if (c.icon)
        f.icon = *c.icon;
    if (c.iosApps)
        f.iosApps = *c.iosApps;
    if (c.androidApps)
        f.androidApps = *c.androidApps;
    if (c.macOSApps)
        f.macOSApps = *c.macOSApps;
    if (c.windowsApps)
        f.windowsApps = *c.windowsApps;
    if (c.manualApps)
        f.manualApps = *c.manualApps;
    return AppCategory(id_, std::move(f));
}

QString AppCategory::displayName() const
{
    return OwnText::display(f_.name, f_.localizedName);
}

bool AppCategory::isAlwaysAllowedCategory() const
{
    return f_.defaultAppCategory == alwaysAllowed;
}

int AppCategory::iOSWebDomainsCount() const
{
    return countPrefixed(f_.iosApps, QStringLiteral("ZtWebDomain__"));
}

int AppCategory::iOSAppCategoriesCount() const
{
    return countPrefixed(f_.iosApps, QStringLiteral("ZtCategory__"));
}

int AppCategory::iOSAppsCount() const
{
    return static_cast<int>(f_.iosApps.size()) - iOSWebDomainsCount() - iOSAppCategoriesCount();
}

QString AppCategory::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("defaultAppCategory: ") + textFormOf(f_.defaultAppCategory),
        QStringLiteral("iosApps: ") + textFormOf(f_.iosApps),
        QStringLiteral("androidApps: ") + textFormOf(f_.androidApps),
        QStringLiteral("macOSApps: ") + textFormOf(f_.macOSApps),
        QStringLiteral("windowsApps: ") + textFormOf(f_.windowsApps),
        QStringLiteral("manualApps: ") + textFormOf(f_.manualApps),
        QStringLiteral("localizedName: ") + f_.localizedName,
        QStringLiteral("private: ") + textFormOf(f_.isPrivate),
    };
    return QStringLiteral("AppCategory{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool AppCategory::operator==(const AppCategory& o) const
{
    return id_ == o.id_ && f_.name == o.f_.name && f_.defaultAppCategory == o.f_.defaultAppCategory
        && f_.iosApps == o.f_.iosApps && f_.androidApps == o.f_.androidApps && f_.macOSApps == o.f_.macOSApps
        && f_.windowsApps == o.f_.windowsApps && f_.manualApps == o.f_.manualApps && f_.icon == o.f_.icon;
}

bool streamEquals(const AppCategory& a, const AppCategory& b)
{
    return a == b && a.fields().localizedName == b.fields().localizedName && a.isPrivate() == b.isPrivate();
}

} // namespace zentavo

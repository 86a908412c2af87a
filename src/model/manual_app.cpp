/*
 * Converts a hand-typed application between its document map and an object, and makes changed
 * copies. Reading fills a missing identifier or platform with empty text but keeps a missing name
 * apart from an empty one.
 */
#include "model/manual_app.h"

#include "foundation/document_cast.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

using zentavo::RecordReading::optionalOf;

namespace zentavo {

ManualApp::ManualApp(QString identifier, std::optional<QString> name, QString platform)
    : identifier_(std::move(identifier))
    , name_(std::move(name))
    , platform_(std::move(platform))
{
}

ManualApp ManualApp::fromDocumentSnapshot(const DocumentMap& map)
{
    return ManualApp(optionalOf<QString>(map, QStringLiteral("identifier")).value_or(QString()),
        optionalOf<QString>(map, QStringLiteral("name")),
        optionalOf<QString>(map, QStringLiteral("platform")).value_or(QString()));
}

DocumentMap ManualApp::forRequest() const
{
    return DocumentMap { { QStringLiteral("identifier"), identifier_ },
        { QStringLiteral("name"), toDocumentValue(name_) }, { QStringLiteral("platform"), platform_ } };
}

ManualApp ManualApp::copyWith(Changes changes) const
{
    // The name is doubly optional: an outer nullopt keeps the present name, while an outer value
    // holding nullopt clears it. Identifier and platform can be replaced but not cleared this way.
    return ManualApp(changes.identifier.value_or(identifier_), changes.name.value_or(name_),
        changes.platform.value_or(platform_));
}

QString ManualApp::toString() const
{
    return QStringLiteral("ManualApp(name: ") + textFormOf(name_) + QStringLiteral(", identifier: ")
        + identifier_ + QStringLiteral(", platform: ") + platform_ + QLatin1Char(')');
}

} // namespace zentavo

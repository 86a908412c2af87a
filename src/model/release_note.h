#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// What changed in one build of the app for one platform: an opening paragraph, the items and a
// closing paragraph. A new note has no id.
class ReleaseNote {
public:
    struct Fields {
        std::optional<QString> id {};
        int platformId = 1;
        QString version {};
        qint64 build = 0;
        QString preamble {};
        QStringList items {};
        QString postscript {};

        bool operator==(const Fields&) const = default;
    };

    ReleaseNote() = default;
    explicit ReleaseNote(Fields fields);

    const std::optional<QString>& id() const { return fields_.id; }
    int platformId() const { return fields_.platformId; }
    const QString& version() const { return fields_.version; }
    qint64 build() const { return fields_.build; }
    const QString& preamble() const { return fields_.preamble; }
    const QStringList& items() const { return fields_.items; }
    const QString& postscript() const { return fields_.postscript; }

    // "1.2.0 (45)".
    QString versionWithBuild() const;
    QString getPlatformName() const;

    // Absent keys take their defaults, but "items" must be a list of texts; a value of the
    // wrong type throws TypeError.
    static ReleaseNote fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // The six keys, all written.
    DocumentMap forRequest() const;

    bool operator==(const ReleaseNote&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo

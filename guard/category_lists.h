#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// The catalogue categories' domain lists the guard keeps, one file per category in its
// folder: "<id>.json" holding {"id": text, "version": integer, "domains": [texts]}.
class CategoryLists {
public:
    struct List {
        QString id;
        int version = 0;
        QStringList domains;
    };
    // The list of a category, or why there is none usable ("missing", "malformed: …").
    struct Read {
        std::optional<List> list;
        QString problem;
        // No file for the category at all (none was ever given), rather than a broken one.
        bool missing = false;
    };

    explicit CategoryLists(QString folder);

    Read read(const QString& id) const;
    // Reads the text of a list file (its id must match).
    static Read parse(const QString& id, const QByteArray& json);
    // A category id is a file name of its own: letters, digits, "_" and "-".
    static bool validId(const QString& id);

private:
    QString folder_;
};

} // namespace zentavo

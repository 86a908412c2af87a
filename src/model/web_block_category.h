#pragma once

#include <QList>
#include <QString>

namespace zentavo {

// One category of the web-block catalogue that modes block or allow by id.
class WebBlockCategory {
public:
    WebBlockCategory(QString id, qint64 version, qint64 ruleCount);

    const QString& id() const { return id_; }
    qint64 version() const { return version_; }
    qint64 ruleCount() const { return ruleCount_; }

    // The catalogue manifest {"categories": [{"id", "version", "ruleCount"}, ...]}. Never
    // fails: text that is not JSON or has no list gives an empty list; an element that is no
    // object, or whose "id" is missing or empty, is dropped; a "version" or "ruleCount" that
    // is not a JSON integer (3.0 included) reads 0.
    static QList<WebBlockCategory> parseWebBlockManifest(const QByteArray& manifest);

    QString toString() const;
    bool operator==(const WebBlockCategory&) const = default;

private:
    QString id_;
    qint64 version_;
    qint64 ruleCount_;
};

} // namespace zentavo

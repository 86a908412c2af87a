#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// One account's usage report ("account_reports"/id), read by the staff console.
class AccountReport {
public:
    struct Fields {
        QString accountName {};
        QString accountId {};
        qint64 numberOfTransactions = 0;
        qint64 usedDevices = 0;
        qint64 activeAvatars = 0;
        qint64 activitiesCreated = 0;
        qint64 activitiesCompleted = 0;
        qint64 totalSessions = 0;
        qint64 tokenEarned = 0;
        qint64 gemsEarned = 0;
        std::optional<Timestamp> createdAt {};
    };

    AccountReport(QString id, Fields fields);

    // Never fails. A document that cannot be read gives a placeholder: the document id, the
    // name "Error: " and the failure text, counters 0, created at the device's time, flagged
    // by isPlaceholder() (one warning is logged).
    static AccountReport fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // The stored form, as the backend writes it.
    DocumentMap forRequest() const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return fields_; }
    bool isPlaceholder() const { return placeholder_; }

    QString toString() const;
    bool operator==(const AccountReport& other) const;

private:
    QString id_;
    Fields fields_;
    bool placeholder_ = false;
};

} // namespace zentavo

#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// One page a child saw during a web visit, from one line of a web-history day file.
class WebHistoryPage {
public:
    WebHistoryPage(qint64 start, qint64 end, QString url, QString title);

    // Never fails: "start" and "end" count only as whole numbers (else 0), "url" and "title"
    // only as texts (else "").
    static WebHistoryPage fromJson(const DocumentMap& map);

    // Milliseconds since the epoch.
    qint64 start() const { return start_; }
    qint64 end() const { return end_; }
    const QString& url() const { return url_; }
    const QString& title() const { return title_; }
    // Whole seconds on the page; a page without an end, or ending before its start, counts 0.
    qint64 durationInSeconds() const;

    QString toString() const;
    bool operator==(const WebHistoryPage&) const = default;

private:
    qint64 start_;
    qint64 end_;
    QString url_;
    QString title_;
};

} // namespace zentavo

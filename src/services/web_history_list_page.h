#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// One page of a web-history folder listing: the full paths of its objects.
struct WebHistoryListPage {
    QStringList paths;
    std::optional<QString> nextPageToken;
};

} // namespace zentavo

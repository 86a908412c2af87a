#pragma once

#include "model/web_history_page.h"

#include <QWidget>

namespace zentavo {

// The pages of one visit, in the visit's order: each its title ("—" for none), its time and
// start, its path (held down to copy the address) and an icon that opens web addresses in
// the browser.
class WebHistoryPagesList : public QWidget {
    Q_OBJECT

public:
    explicit WebHistoryPagesList(const QList<WebHistoryPage>& pages, QWidget* parent = nullptr);

    // What is shown of an address: its path (and query), "/" for none; an address without a
    // host unchanged.
    static QString pagePath(const QString& url);
    // Only web addresses are handed to the browser.
    static bool opensInBrowser(const QString& url);
};

} // namespace zentavo

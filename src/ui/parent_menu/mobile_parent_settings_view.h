#pragma once

#include <QWidget>

#include <optional>

namespace zentavo {

struct ParentMenuServices;

// The parent console's side menu: one entry per section of the console (and the always-allowed
// apps popup), in groups, with the current section's entry highlighted by its exact path.
// The shells make it anew at each build with their values, so it keeps no state: the web
// history entry follows the account as the hub holds it at that build (its web-blocking
// feature), and only the surveys entry follows its own count (shown while a survey waits for
// the viewer's answer, always for staff). Collapsed, each entry is its icon with the text as tooltip.
class MobileParentSettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int expandedWidth = 268;
    static constexpr int collapsedWidth = 96;

    MobileParentSettingsView(const ParentMenuServices& services, std::optional<QString> accountId,
        bool isSuperAdmin, bool collapsed, QString currentRoute, QWidget* parent = nullptr);

    bool isCollapsed() const { return collapsed_; }
    const QString& currentRoute() const { return currentRoute_; }

private:
    struct Entry;

    void build();
    QWidget* drawButton(const Entry& entry, QWidget* badge);

    const ParentMenuServices& s_;
    std::optional<QString> accountId_;
    bool isSuperAdmin_;
    bool collapsed_;
    QString currentRoute_;
};

} // namespace zentavo

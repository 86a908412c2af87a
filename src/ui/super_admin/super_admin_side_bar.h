#pragma once

#include "foundation/value_stream_controller.h"
#include "hub/drawer_state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zentavo {

class GlobalDataHolder;
class PaintedGround;

// The console's side bar: the logo and the seven console pages, the one shown marked, and a
// round toggle on its edge that narrows it to the pages' icons. Whether it is narrowed is the
// holder's drawer state ("main_drawer"), so it stays so across pages; a tap on a page opens it
// alone on the stack.
class SuperAdminSideBar : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        // Of page "page_super_admin".
        QString labelKey;
        char32_t glyph = 0;
        QString route;
    };

    static constexpr int expandedWidth = 268;
    static constexpr int collapsedWidth = 96;
    static inline const QString drawerKey = QStringLiteral("main_drawer");
    static inline const QString page = QStringLiteral("page_super_admin");
    static inline const QString toggleId = QStringLiteral("tid_side_bar_toggle");

    // In the order shown.
    static const QList<Entry>& entries();
    // The map with the side bar's flag turned over (a missing key counts as expanded).
    static DrawerState::Map toggled(const DrawerState::Map& state);
    static bool collapsedIn(const DrawerState::Map& state);

    explicit SuperAdminSideBar(GlobalDataHolder& holder, QWidget* parent = nullptr);
    ~SuperAdminSideBar() override;

    bool isCollapsed() const { return collapsed_; }
    const std::optional<QString>& currentPage() const { return page_; }
    // The entry of a route, by its test id "page_super_admin::<label key>".
    QWidget* entryFor(const QString& route) const;
    // The route of the marked entry, "" when none is.
    QString selectedRoute() const;
    QToolButton* toggle() const { return toggle_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        Entry entry;
        QWidget* row = nullptr;
        QWidget* content = nullptr;
        PaintedGround* ground = nullptr;
        QLabel* icon = nullptr;
        QLabel* label = nullptr;
    };

    void refresh();
    void placeToggle();

    GlobalDataHolder& holder_;
    std::optional<QString> page_;
    bool collapsed_ = false;
    QWidget* panel_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* logo_ = nullptr;
    QList<Shown> shown_;
    QToolButton* toggle_ = nullptr;
    ValueStreamController<QString>::Handle pageListener_;
    quint64 drawerListener_ = 0;
};

} // namespace zentavo

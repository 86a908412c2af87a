#pragma once

#include "foundation/value_stream_controller.h"
#include "widgets/state/base_state.h"

#include <QPointer>
#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zentavo {

struct SuperAdminServices;
class SuperAdminSideBar;

// The frame of the staff console: the staff bar on top, the side bar of the console's pages
// and the page the web address names, with the build's type and version in a corner. Nothing
// of it is built, and nothing read, unless the signed-in person is staff: anyone else is sent
// to the sign-in (without a signed-in family) and to the splash as soon as the frame is
// made. The families table is its own; the other pages are placed by their class names and
// stay empty until their feature registers them.
class SuperAdminDashboardView : public BaseState {
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int sideMargin = 24;
    static constexpr int bottomMargin = 24;
    static constexpr int buildNoteInset = 68;
    // Between the build note and the pages' panels above it, and the frame's bottom under it.
    static constexpr int buildNoteGap = 4;
    static inline const QString accountsRoute = QStringLiteral("/accounts");
    static inline const QString accountsView = QStringLiteral("AccountsView");

    explicit SuperAdminDashboardView(const SuperAdminServices& services, QWidget* parent = nullptr);
    ~SuperAdminDashboardView() override;

    // The class name of the page for a path, compared whole: "AccountsView",
    // "AccountToolsView", …; "" for any other path and for none.
    static QString bodyFor(const std::optional<QString>& path);

    const std::optional<QString>& currentPage() const { return page_; }
    // What is shown; nullptr before the frame is built (never for someone not staff).
    QWidget* frame() const { return frame_; }
    QWidget* topBar() const { return topBar_; }
    SuperAdminSideBar* sideBar() const { return sideBar_; }
    // The page's view: the placed one, or an empty one when there is no page for the path.
    QWidget* body() const { return body_; }
    // The class name of the page shown, "" for the empty one.
    const QString& bodyName() const { return bodyName_; }
    QLabel* buildNote() const { return buildNote_; }

    void dispose() override;

Q_SIGNALS:
    // The frame sent its visitor away to this route.
    void sentAway(const QString& route);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redirectUnlessStaff();
    void buildFrame();
    void showBody();
    void placeBuildNote();
    QString buildNoteText() const;

    const SuperAdminServices& s_;
    std::optional<QString> page_;
    bool pathTaken_ = false;
    QVBoxLayout* root_ = nullptr;
    QWidget* frame_ = nullptr;
    QWidget* topBar_ = nullptr;
    SuperAdminSideBar* sideBar_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QWidget* body_ = nullptr;
    QString bodyName_;
    std::optional<QString> shownPath_;
    QLabel* buildNote_ = nullptr;
    ValueStreamController<QString>::Handle pageListener_;
};

} // namespace zentavo

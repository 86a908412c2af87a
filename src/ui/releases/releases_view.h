#pragma once

#include "model/release_note.h"
#include "model/release_notification.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace zentavo {

class ScreenFrame;

struct ReleasesServices;
class MaterialTabsNew;
template <class T> class AdvancedTableWidget;

// The staff's releases: the release notes of each platform's builds and the release
// notifications that offer a build for update, each in a tab with its live table, added and
// edited in their dialogs and deleted behind a confirmation. Only this view writes what the
// dialogs return; a failed write is told in an error toast.
class ReleasesView : public BaseState {
    Q_OBJECT

public:
    explicit ReleasesView(const ReleasesServices& services, QWidget* parent = nullptr);
    ~ReleasesView() override;

    MaterialTabsNew* tabs() const { return tabs_; }
    AdvancedTableWidget<ReleaseNote>* notesTable() const;
    AdvancedTableWidget<ReleaseNotification>* notificationsTable() const;

    QCoro::Task<void> showReleaseNoteDialog(std::optional<ReleaseNote> note);
    QCoro::Task<void> showReleaseNotificationDialog(std::optional<ReleaseNotification> notification);
    QCoro::Task<void> showConfirmNoteDialog(ReleaseNote note);
    QCoro::Task<void> showConfirmNotificationDialog(ReleaseNotification notification);

Q_SIGNALS:
    // A write of the screen ended.
    void written();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawReleaseNotes();
    QWidget* drawReleaseNotifications();

    const ReleasesServices& s_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    QPointer<QWidget> notes_;
    QPointer<QWidget> notifications_;
};

} // namespace zentavo

#pragma once

#include "model/release_notification.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zentavo {

struct ReleasesServices;
class FormContainer;
class ReleaseNotificationDialogStore;

// Edits one release notification over its own store (ReleaseNotificationDialogStore), which
// lives as long as the dialog: the platform, the version and build of one of its release notes,
// the download address, whether the update is forced and the release groups. It writes
// nothing: a valid save hands the notification, with its release note's id, platform name and
// items, to its caller (`saved`) and closes; cancel closes with nothing.
class ReleaseNotificationDialog : public QWidget {
    Q_OBJECT

public:
    ReleaseNotificationDialog(
        const ReleasesServices& services, ReleaseNotification notification, QWidget* parent = nullptr);
    ~ReleaseNotificationDialog() override;

    ReleaseNotificationDialogStore& store() const { return *store_; }

Q_SIGNALS:
    void saved(const zentavo::ReleaseNotification& notification);

private:
    void drawPickers();

    std::unique_ptr<ReleaseNotificationDialogStore> store_;
    FormContainer* form_ = nullptr;
    QVBoxLayout* pickers_ = nullptr;
};

} // namespace zentavo

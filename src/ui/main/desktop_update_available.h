#pragma once

#include "foundation/timer_handle.h"
#include "ui/main/desktop_version_status.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QUrl>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class ProgressButton;
struct UpdateNoticeServices;

// The corner of the dashboards that tells of a newer desktop version: it reads the product's
// versions page now and every hour and, while a newer version is published and the notice was
// not dismissed, shows a card that offers it; otherwise a faint label with the running
// version (and, outside production, the build type).
class DesktopUpdateAvailable : public BaseState {
    Q_OBJECT

public:
    static constexpr qint64 checkIntervalMs = 3600 * 1000;
    static inline const QString page = QStringLiteral("update_available");
    static inline const QString failedStatusLine = QStringLiteral("HTTP request failed with status ");
    static inline const QString parseErrorLine
        = QStringLiteral("Error parsing HTML to get app version for platform ");

    explicit DesktopUpdateAvailable(
        const UpdateNoticeServices& services, GlobalDataHolder* holder = nullptr, QWidget* parent = nullptr);
    ~DesktopUpdateAvailable() override;

    // "Windows" in a production build, "Windows-staging" in any other.
    static QString platform();
    // One look at the versions page; the empty status when it failed or lists no such element.
    QCoro::Task<DesktopVersionStatus> getLatestVersion();

    const std::optional<DesktopVersionStatus>& status() const { return status_; }
    bool isDismissed() const { return dismissed_; }
    bool isUpdateAvailable() const;
    // The card while it is shown, else nullptr.
    QWidget* card() const { return card_; }
    // The label while it is shown, else nullptr.
    QLabel* label() const { return label_; }
    // The card's update button, its close button; nullptr while the card is not shown.
    ProgressButton* updateButton() const { return updateButton_; }
    QWidget* closeButton() const { return closeButton_; }

    void dispose() override;

Q_SIGNALS:
    // A check ended and its status is held.
    void checked();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static inline const QString openFailedLine = QStringLiteral("Could not open the update address");

    QUrl versionsPage() const;
    static DesktopVersionStatus statusOf(const QHash<QString, QString>& element);
    static void showParentsOnly();
    std::optional<QUrl> downloadAddress() const;
    QCoro::Task<void> check();
    QCoro::Task<Outcome<void>> onUpdate();
    void placeInCorner();
    QWidget* makeCard();
    QLabel* makeLabel();

    const UpdateNoticeServices& services_;
    std::optional<DesktopVersionStatus> status_;
    bool dismissed_ = false;
    TimerHandle timer_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* card_ = nullptr;
    QLabel* label_ = nullptr;
    ProgressButton* updateButton_ = nullptr;
    QWidget* closeButton_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo

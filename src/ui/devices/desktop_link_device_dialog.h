#pragma once

#include "foundation/timer_handle.h"
#include "model/avatar.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

struct DevicesServices;
class Authentication;
class BasicDialogHead;

// The parent's half of linking a new PC: it watches the code's hand-off document, shows the
// new device's name and kind when its record arrives, signs the device in by writing a token
// into that document, and shows progress, failure or success.
class DesktopLinkDeviceDialog : public QWidget {
    Q_OBJECT

public:
    enum class State { inProgress, successful, failed };
    enum class DeviceKind { mac, iphone, windows, android, box, unknown };

    static constexpr qint64 dotsMs = 500;
    static constexpr qint64 noRequestMs = 10000;
    static constexpr qint64 successDelayMs = 5000;

    DesktopLinkDeviceDialog(const DevicesServices& services, QString code, QWidget* parent = nullptr);
    ~DesktopLinkDeviceDialog() override;

    // The device's kind from its platform text (trimmed, lower-cased).
    static DeviceKind getDeviceType(const std::optional<QString>& platform);

    State state() const;
    const QString& dots() const { return dots_; }
    const std::optional<QString>& failure() const { return failure_; }
    const std::optional<QString>& deviceName() const { return deviceName_; }
    const std::optional<QString>& platform() const { return platform_; }
    bool dotsRunning() const { return dotsTimer_.isActive(); }

Q_SIGNALS:
    // Retry was pressed: the entry dialog opens again.
    void retryRequested();

private:
    void start();
    void tick();
    void noRequestCheck();
    void onUpdate(std::optional<Authentication> record, std::optional<QString> error);
    void fail(const QString& text);
    void rebuild();
    QWidget* progressView(QWidget* parent);
    QWidget* successView(QWidget* parent);
    QWidget* failureView(QWidget* parent);
    void onSave();

    const DevicesServices& s_;
    QString code_;
    bool inProgress_ = true;
    bool received_ = false;
    std::optional<QString> failure_;
    QString dots_ = QStringLiteral("...");
    std::optional<Avatar> avatar_;
    std::optional<QString> deviceName_;
    std::optional<QString> platform_;
    TimerHandle dotsTimer_;
    TimerHandle checkTimer_;
    TimerHandle successTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QVBoxLayout* column_ = nullptr;
    BasicDialogHead* frame_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    std::optional<State> shownState_;
};

} // namespace zentavo

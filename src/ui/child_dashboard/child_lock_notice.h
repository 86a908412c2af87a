#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace zentavo {

class ProgressButton;

// What the child reads on the dashboard while this PC is locked: that it is locked, why (the
// reason the session engine gave for its stop or for refusing a start) and what the child can
// do: ask a parent for time, earn tokens with an activity, let someone else in through the
// change of user, or start again (after the child's own stop) or pick another mode.
class ChildLockNotice : public QWidget {
    Q_OBJECT
public:
    static inline const QString textPage = QStringLiteral("child_lock_notice");

    explicit ChildLockNotice(QWidget* parent = nullptr);

    // The engine's reason; `stoppedByChild` when it was the child's own stop.
    void setReason(const QString& reason, bool stoppedByChild);
    QString reasonText() const;
    QString startText() const;

Q_SIGNALS:
    void changeUserClicked();
    // Start again after the child's own stop; otherwise choose another mode.
    void startClicked();
    void chooseModeClicked();

private:
    void fitActions();

    QLabel* reason_ = nullptr;
    ProgressButton* start_ = nullptr;
    ProgressButton* changeUser_ = nullptr;
    bool stoppedByChild_ = false;
};

} // namespace zentavo

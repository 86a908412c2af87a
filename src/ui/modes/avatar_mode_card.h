#pragma once

#include "foundation/timestamp.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class DayBandWidget;
class InkWellT;
class ModeImageWidget;
class SwitchTextField;

// One mode on a child's modes tab: the mode's symbol, name and edit link, its app rule, the
// weekday's daily limit and its multiplier on the left, and on the right the switch that links
// the child and the weekday's day band. A linked card is white; any other is grey and drawn in
// grey scale. setView updates the same widgets, so the tab's periodic re-render makes none.
class AvatarModeCard : public QWidget {
    Q_OBJECT

public:
    struct View {
        Profile mode;
        QString dayKey {};
        bool isToday = false;
        Timestamp now {};
        // now in the program's zone.
        QDateTime localNow {};
        // The child's name for the switch's label; empty when the child is not listed.
        QString avatarName {};
        bool linked = false;
    };
    // Asked before the switch turns off (the mode as shown); false keeps it on.
    using ConfirmUnlink = std::function<QCoro::Task<bool>(const Profile&)>;

    AvatarModeCard(ConfirmUnlink confirmUnlink, QWidget* parent = nullptr);

    void setView(const View& view);
    const View& view() const { return view_; }

    // The texts the left column shows for a mode on a weekday: the app rule key (page
    // "mode_apps"), whether the daily limit is shown, and the multiplier key (page
    // "multiplier_field").
    static bool showsDailyLimit(const Profile& mode);

    SwitchTextField* linkSwitch() const { return switch_; }
    DayBandWidget* band() const { return band_; }
    QLabel* limitLabel() const { return limit_; }
    QLabel* multiplierLabel() const { return multiplier_; }
    QLabel* appsLabel() const { return apps_; }

Q_SIGNALS:
    // The person switched the link (after the confirmation, when one was asked).
    void linkChanged(const Profile& mode, bool linked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    View view_;
    ConfirmUnlink confirmUnlink_;
    ModeImageWidget* image_ = nullptr;
    QWidget* imageBox_ = nullptr;
    QLabel* name_ = nullptr;
    InkWellT* edit_ = nullptr;
    QLabel* editText_ = nullptr;
    QLabel* editIcon_ = nullptr;
    QLabel* apps_ = nullptr;
    QLabel* limit_ = nullptr;
    QLabel* multiplier_ = nullptr;
    SwitchTextField* switch_ = nullptr;
    DayBandWidget* band_ = nullptr;
    bool greyed_ = false;
};

} // namespace zentavo

#pragma once

#include "foundation/outcome.h"
#include "widgets/waiting/desktop_background_type.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace zentavo {

class ProgressButton;
struct PinServices;

// What a screen shows while the values it needs have not arrived: a spinner on the screen's
// background. Six taps on the spinner list which values are still missing and offer
// "Re-Login", which signs the account out so the person can sign in again. On a registered PC
// where no parent is selected, "Re-Login" first asks the PC's unlock PIN (a sign-out there
// unlocks the screen and ends the child's protection).
class WaitingScreen : public QWidget {
    Q_OBJECT

public:
    // One awaited value: its type's name and whether it has arrived. The caller names the
    // type, since an absent value carries none.
    struct AwaitedValue {
        QString typeName;
        bool arrived = false;

        template <class T> static AwaitedValue of(const QString& typeName, const std::optional<T>& value)
        {
            return AwaitedValue { typeName, value.has_value() };
        }
        template <class T> static AwaitedValue of(const QString& typeName, const T* value)
        {
            return AwaitedValue { typeName, value != nullptr };
        }
    };

    static constexpr int tapsBeforeDiagnostics = 5;

    WaitingScreen(const QString& ownerType, QList<AwaitedValue> awaitedValues,
        DesktopBackgroundType background, const PinServices* services = nullptr, QWidget* parent = nullptr);

    int tapCount() const { return tapCount_; }
    // Counts a tap on the spinner (what a click on it does).
    void tap();
    // The diagnostic lines shown, one per row ("Class: …", "Account: null", …); none before
    // the sixth tap.
    QStringList diagnosticLines() const;
    ProgressButton* reloginButton() const { return relogin_; }
    // The spinner's colour: white on the gradient, blue otherwise.
    QColor spinnerColour() const;

private:
    QCoro::Task<Outcome<void>> relogin();
    void showDiagnostics();

    const PinServices* services_;
    QString ownerType_;
    QList<AwaitedValue> awaitedValues_;
    DesktopBackgroundType background_;
    int tapCount_ = 0;
    QWidget* diagnostics_ = nullptr;
    ProgressButton* relogin_ = nullptr;
};

} // namespace zentavo

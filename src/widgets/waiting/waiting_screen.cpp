/*
 * Shows a spinner on the chosen background while values are awaited, with a hidden diagnostic
 * panel below it. Taps on the spinner are counted, and once they pass the threshold the panel is
 * filled and shown: the owner's type, the state of each awaited value and a button to log in
 * again. That button runs relogin(), which may ask for a PIN before it signs out.
 */
#include "widgets/waiting/waiting_screen.h"

#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/pin_services.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int spinnerSize = 50;
constexpr int reloginWidth = 120;
constexpr int logFontSize = 14;

// The diagnostic lines' look: a monospaced face at 14.
QFont logStyle()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(logFontSize);
    return font;
}

} // namespace

WaitingScreen::WaitingScreen(const QString& ownerType, QList<AwaitedValue> awaitedValues,
    DesktopBackgroundType background, const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , ownerType_(ownerType)
    , awaitedValues_(std::move(awaitedValues))
    , background_(background)
{
    setObjectName(QStringLiteral("WaitingScreen"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addStretch(1);
    SpinnerWidget* spinner = ImageU::customSpinner(spinnerColour(), spinnerSize);
    auto* tappable = new InkWellT(
        spinner, [this] { tap(); }, QStringLiteral("tid_waiting_spinner"));
    column->addWidget(tappable, 0, Qt::AlignHCenter);
    diagnostics_ = new QWidget;
    diagnostics_->setObjectName(QStringLiteral("waiting_diagnostics"));
    diagnostics_->hide();
    column->addWidget(diagnostics_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (background_) {
    case DesktopBackgroundType::GRADIENT:
        layout->addWidget(UIExtension::wrapGradientNew(content));
        break;
    case DesktopBackgroundType::SOLID_WHITE:
        // A plain widget does not paint its palette's window colour by itself; this makes it fill
        // its area with the colour set below.
        setAutoFillBackground(true);
        {
            QPalette white = palette();
            white.setColor(QPalette::Window, baseTheme().colorScheme().surface);
            setPalette(white);
        }
        layout->addWidget(content);
        break;
    case DesktopBackgroundType::TRANSPARENT:
        layout->addWidget(content);
        break;
    }
}

QColor WaitingScreen::spinnerColour() const
{
    // The spinner has to stand out from what lies behind it, so the gradient takes the colour the
    // theme pairs with its primary one, and the other backgrounds take the primary colour.
    if (background_ == DesktopBackgroundType::GRADIENT)
        return baseTheme().colorScheme().onPrimary;
    return baseTheme().colorScheme().primary;
}

void WaitingScreen::tap()
{
    ++tapCount_;
    // The count must exceed the threshold, so the panel opens on the tap after it. The button
    // doubles as the mark that the panel has been built; without that test further taps would
    // build its contents again.
    if (tapCount_ > tapsBeforeDiagnostics && !relogin_)
        showDiagnostics();
}

// Gives nothing until the panel exists. After that the first line names the owner and one line
// follows for each value in list order, ending in OK when it has arrived and in null when it has
// not.
QStringList WaitingScreen::diagnosticLines() const
{
    if (!relogin_)
        return {};
    QStringList lines { QStringLiteral("Class: ") + ownerType_ };
    for (const AwaitedValue& value : awaitedValues_)
        lines.append(value.typeName + QStringLiteral(": ")
            + (value.arrived ? QStringLiteral("OK") : QStringLiteral("null")));
    return lines;
}

void WaitingScreen::showDiagnostics()
{
    auto* column = new QVBoxLayout(diagnostics_);
    column->setContentsMargins(0, 0, 0, 0);
    // Has to be created before the loop below, because diagnosticLines() returns an empty list
    // while there is no button. It is added to the column only after the lines, so it appears
    // under them.
    relogin_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("itd_relogin"),
        .onPressedAsync = [this] { return relogin(); },
        .styles = ButtonStyles::PRIMARY_WHITE(),
        .text = QStringLiteral("Re-Login"),
        .width = reloginWidth,
    });
    const QColor text = background_ == DesktopBackgroundType::GRADIENT ? baseTheme().colorScheme().onPrimary
                                                                       : baseTheme().colorScheme().onSurface;
    for (const QString& line : diagnosticLines()) {
        auto* label = new PlainLabel(line);
        label->setFont(logStyle());
        KitInk::apply(label, text);
        column->addWidget(label);
    }
    column->addSpacing(16);
    column->addWidget(relogin_, 0, Qt::AlignHCenter);
    diagnostics_->show();
}

// Signs out at once when there is no device id, when the id is empty or when the selected avatar
// is an admin. In the remaining case the PIN dialog comes first, and the coroutine waits there
// until it is answered.
QCoro::Task<Outcome<void>> WaitingScreen::relogin()
{
    const PinServices& services = PinServices::resolve(services_);
    GlobalDataHolder& holder = services.holder;
    const std::optional<QString> deviceId = holder.deviceId().currentValue();
    const std::optional<Avatar>& avatar = services.hub.streams().selectedAvatar.currentValue();
    const bool parentSelected = avatar && avatar->isAdmin();
    if (deviceId && !deviceId->isEmpty() && !parentSelected) {
        // On a registered PC a sign-out unlocks the screen: only the PC's PIN may ask for it.
        auto* dialog = new UnlockPinDialog(&services);
        const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, dialog);
        // A dialog closed without an answer counts the same as a refusal. Both end in success
        // without signing out, so the button does not receive a failure for a choice the user
        // made.
        if (!answer || !answer->toBool())
            co_return Outcome<void>::success();
    }
    QCoro::Task<void> signOut = holder.signOut();
    co_await std::move(signOut);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_waiting_screen.cpp"

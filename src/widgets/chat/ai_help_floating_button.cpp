/*
 * Builds a fixed-size widget with a gradient box that holds the help button, and an unread badge
 * laid over the box's corner, both placed by hand because the outer widget has no layout. A click
 * goes to desktopView(), which hands the target screen's name to DesktopCrispBridge and opens the
 * chat, or answers with a report dialog or a toast where the bridge is not enabled. Changes of the
 * on-screen keyboard reach didChangeMetrics(), which hides or shows box and badge together.
 * Resizes of the widget and of the badge both end in placeBadge().
 */
#include "widgets/chat/ai_help_floating_button.h"

#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/toast_type.h"
#include "services/desktop_crisp_bridge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/chat/overlay_chat_window.h"
#include "widgets/chat/unread_ai_help_messages_badge.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/images/image_u.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/state/testable_wrapper.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

namespace zentavo {

namespace {
// Room above and beside the button for the badge over its corner.
constexpr int badgeRoom = 12;
} // namespace

AIHelpFloatingButton::AIHelpFloatingButton(HelpTargetScreen target, QWidget* parent)
    : QWidget(parent)
    , target_(target)
{
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("fab_ai_help_box"));
    box_->setAttribute(Qt::WA_StyledBackground);
    box_->setStyleSheet(QStringLiteral(
        "#fab_ai_help_box { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
        " stop:0 #7B3FE4, stop:1 #2F80ED); }"));
    // The effect covers the box and its children. The badge is a child of the outer widget
    // instead, so it stays out of the effect and may reach past the box.
    auto* shadow = new QGraphicsDropShadowEffect(box_);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.3)));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(8);
    box_->setGraphicsEffect(shadow);

    button_ = new QPushButton(LocKey(QStringLiteral("global"), QStringLiteral("help")).text(), box_);
    button_->setIcon(QIcon(ImageU::pixmap(QStringLiteral("assets/svgs/ai.svg"),
        ImageU::Options { .color = QColor(Qt::white), .height = 20, .width = 20 })));
    button_->setIconSize(QSize(20, 20));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setFlat(true);
    button_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; background: transparent;"
                       " padding: 10px 16px; }"));
    TestableWrapper::wrapTestable(button_, QStringLiteral("fab_ai_help"));
    connect(button_, &QPushButton::clicked, this, &AIHelpFloatingButton::desktopView);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);

    badge_ = new UnreadAIHelpMessagesBadge(this);
    badge_->installEventFilter(this);

    // The row has no margins, so this hint is the button's own, and the widget's size is fixed
    // from it once. Text, icon and padding must therefore be set before. A hint of 100 by 40 gives
    // a widget of 112 by 52 with the box 12 pixels down and flush left.
    const QSize inner = box_->sizeHint();
    setFixedSize(inner + QSize(badgeRoom, badgeRoom));
    box_->setGeometry(0, badgeRoom, inner.width(), inner.height());
    placeBadge();

    // With `this` as context the connection ends with the button. The height is rounded, so less
    // than half a pixel counts as no keyboard.
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
            [this, input] { didChangeMetrics(qRound(input->keyboardRectangle().height())); });
    }
}

void AIHelpFloatingButton::desktopView()
{
    // A build without the chat's settings has no chat to open: the press is answered, not
    // swallowed.
    if (!DesktopCrispBridge::isEnabled()) {
        if (offersReport(target_)) {
            showChatUnavailable();
        } else {
            ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                .text = LocKey(QStringLiteral("global"), QStringLiteral("help_chat_unavailable")).text(),
                .type = ToastType::INFO,
            });
        }
        return;
    }
    // Written on each press before the chat opens, so the bridge already holds this button's
    // screen when openChat() runs.
    DesktopCrispBridge::setSessionString(helpTargetScreenName(target_));
    OverlayChatWindow window(this);
    DesktopCrispBridge::openChat(window);
}

bool AIHelpFloatingButton::offersReport(HelpTargetScreen target)
{
    return target == HelpTargetScreen::ParentDashboard;
}

void AIHelpFloatingButton::showChatUnavailable()
{
    const LocKey report(QStringLiteral("ideas_issues_view"), QStringLiteral("report_an_issue"));
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = LocKey(QStringLiteral("global"), QStringLiteral("help")).text(),
        .message = LocKey(QStringLiteral("global"), QStringLiteral("help_chat_unavailable")).text()
            + QStringLiteral("\n\n")
            + LocKey(QStringLiteral("global"), QStringLiteral("help_report_instead")).text(),
        .submitButton
        = MobileConfirmDialog::SubmitButton { .label = report.text(), .style = ButtonStyles::PRIMARY() },
        .cancelText = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
        .submitTestId = report.joinedKey(),
    });
    dialog->setObjectName(QStringLiteral("help_chat_unavailable"));
    // The dialog is answered later, when this button may be gone. The action then opens nothing
    // and still ends as a success.
    const QPointer<QWidget> context(this);
    AsyncAction openReport = [context]() -> QCoro::Task<Outcome<void>> {
        if (!context)
            co_return Outcome<void>::success();
        // As the ideas-and-issues board opens it, and thanked as it thanks.
        const QVariantMap bug { { QStringLiteral("type"), QStringLiteral("BUG") } };
        const QString view = QStringLiteral("ReportIssueDialog");
        // Named before the await: GCC 12 destroys temporaries of an awaited call twice.
        QCoro::Task<std::optional<QVariant>> opening
            = ScreenOpeners::shared().openView(context, view, bug, ScreenOpeners::Presentation::modalSheet);
        const std::optional<QVariant> filed = co_await std::move(opening);
        // An empty result or a false one ends without thanks, and is no failure either.
        if (filed && filed->toBool())
            ToastSink::show(
                LocKey(QStringLiteral("global"), QStringLiteral("thank_you_for_reporting_issue")).text(),
                ToastType::SUCCESS);
        co_return Outcome<void>::success();
    };
    // The values go in as parameters because a coroutine keeps its parameters in its own frame,
    // while captures would die with this temporary lambda at the end of the statement. The task is
    // dropped on purpose: it has already started and goes on while the dialog is open.
    static_cast<void>([](QWidget* on, MobileConfirmDialog* asked,
                          AsyncAction onConfirm) -> QCoro::Task<void> {
        static_cast<void>(co_await MobileConfirmDialog::showConfirmDialog(on, asked, std::move(onConfirm)));
    }(this, dialog, std::move(openReport)));
}

void AIHelpFloatingButton::didChangeMetrics(int bottomInset)
{
    const bool visible = bottomInset > 0;
    // Only a change between shown and hidden matters: a keyboard going from 300 to 280 pixels
    // changes nothing here, one going to 0 brings box and badge back.
    if (visible == keyboardVisible_)
        return;
    keyboardVisible_ = visible;
    box_->setVisible(!keyboardVisible_);
    badge_->setVisible(!keyboardVisible_);
}

void AIHelpFloatingButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    box_->setGeometry(0, badgeRoom, width() - badgeRoom, height() - badgeRoom);
    placeBadge();
}

bool AIHelpFloatingButton::eventFilter(QObject* watched, QEvent* event)
{
    // The badge is in no layout, so it must be placed again when its size changes. The resize that
    // placeBadge() itself causes comes back here once and then stops, as the geometry is the same
    // by then.
    if (watched == badge_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeBadge();
    return QWidget::eventFilter(watched, event);
}

void AIHelpFloatingButton::placeBadge()
{
    // Centred on the button's top right corner, inside this widget.
    const QSize size = badge_->sizeHint();
    // With a box 100 wide in a widget of 112, a badge of 20 starts at 90 and is centred on the
    // corner. One of 40 would start at 80 and be cut off, so it moves left to 72. A badge wider
    // than the widget starts at 0.
    const int x = std::min(box_->geometry().right() + 1 - size.width() / 2, width() - size.width());
    badge_->setGeometry(std::max(0, x), 0, size.width(), size.height());
    badge_->raise();
}

} // namespace zentavo

#include "moc_ai_help_floating_button.cpp"

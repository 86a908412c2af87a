/*
 * Asks for a free and a token time and the days they apply to, and returns one choice per ticked
 * day. The callbacks of the fields and day buttons keep free_, token_ and days_ current, and
 * submit() works from these members alone. It checks the total, emits saved and closes the popup
 * with the same choices as a variant list. toVariant() and fromVariant() must agree on the keys of
 * that list.
 */
#include "ui/user_settings/avatar_allowance_time_dialog.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/duration_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/recurrence/day_button_grid.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// Serves as the page of the texts and as the prefix of the fields' test ids, as in
// "avatar_alowance_time_dialog::free_time", so a change of spelling affects both.
const QString allowanceDialogPage = QStringLiteral("avatar_alowance_time_dialog");

QString allowanceText(const char* key)
{
    return LocKey(allowanceDialogPage, QString::fromLatin1(key)).text();
}

// The order here is the order of the day buttons. The same list decides which days makeNamed()
// accepts.
const QStringList& weekKeys()
{
    static const QStringList keys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };
    return keys;
}
} // namespace

// The given day starts out ticked and is expected to be one of weekKeys(); makeNamed() checks this
// for callers that open the dialog by name.
AvatarAllowanceTimeDialog::AvatarAllowanceTimeDialog(
    qint64 freeSeconds, qint64 tokenSeconds, const QString& day, QWidget* parent)
    : QWidget(parent)
    , free_(freeSeconds)
    , token_(tokenSeconds)
    , days_ { day }
{
    setObjectName(QStringLiteral("AvatarAllowanceTimeDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // The frame insets only its title and buttons: the fields keep the same distance from
    // the dialog's edges.
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    auto* durations = new QHBoxLayout;
    durations->setSpacing(12);
    // The callback only stores the seconds. The total is checked in submit(), so an error already
    // on show stays until the next submit.
    auto* freeField = new DurationField(DurationField::Params {
        .label = allowanceText("free_time"),
        .initValue = free_,
        .onChanged = [this](qint64 seconds) { free_ = seconds; },
    });
    TestableWrapper::wrapTestable(freeField, allowanceDialogPage + QStringLiteral("::free_time"));
    durations->addWidget(freeField, 1);
    auto* tokenField = new DurationField(DurationField::Params {
        .label = allowanceText("token_time"),
        .initValue = token_,
        .onChanged = [this](qint64 seconds) { token_ = seconds; },
    });
    TestableWrapper::wrapTestable(tokenField, allowanceDialogPage + QStringLiteral("::token_time"));
    durations->addWidget(tokenField, 1);
    column->addLayout(durations);
    // Starts empty and hidden, and a hidden widget takes no room in the layout. submit() gives it
    // its text.
    errorBadge_ = new PillLabel(QString(),
        {
            .fill = KitPalette::color(KitPalette::red),
            .ink = KitPalette::color(KitPalette::white),
            .radius = 8,
            .padding = { 10, 6, 10, 6 },
        },
        body);
    errorBadge_->setObjectName(QStringLiteral("tid_allowance_error_msg"));
    errorBadge_->setWordWrap(true);
    errorBadge_->hide();
    column->addWidget(errorBadge_);
    // The label is the first letter of the key, so "tue" and "thu" both show "T". The entry
    // carries the full key and tells them apart.
    QList<DayButtonGrid::Cell> cells;
    for (const QString& key : weekKeys())
        cells.append(DayButtonGrid::Cell { .label = key.left(1).toUpper(), .entry = key });
    dayButtons_ = new DayButtonGrid(DayButtonGrid::Params {
        .cells = cells,
        .chosen = days_,
        .idForm = DayButtonGrid::IdForm::tuple,
        .onTap = [this](const QString& entry) { toggleDay(entry); },
    });
    column->addWidget(dayButtons_);
    frame_ = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = allowanceText("dialog_title"),
        .child = body,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            submit();
            co_return Outcome<void>::success();
        },
        .showCancel = true,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

std::unique_ptr<QWidget> AvatarAllowanceTimeDialog::makeNamed(const QVariantMap& arguments)
{
    // A missing or unknown day falls back to "mon". A missing "free" or "token" becomes 0, since
    // an invalid QVariant converts to 0.
    const QString day = arguments.value(QStringLiteral("day"), QStringLiteral("mon")).toString();
    return std::make_unique<AvatarAllowanceTimeDialog>(arguments.value(QStringLiteral("free")).toLongLong(),
        arguments.value(QStringLiteral("token")).toLongLong(),
        weekKeys().contains(day) ? day : QStringLiteral("mon"));
}

// Keeps the order of the choices; no choices give an empty list, not an invalid variant.
QVariant AvatarAllowanceTimeDialog::toVariant(const QList<Choice>& choices)
{
    QVariantList list;
    for (const Choice& choice : choices)
        list.append(QVariantMap { { QStringLiteral("day"), choice.day },
            { QStringLiteral("free"), choice.freeSeconds },
            { QStringLiteral("token"), choice.tokenSeconds } });
    return list;
}

// No result gives no choices, the same as an empty list. An entry that lacks a key gets an empty
// day or 0 seconds instead of being skipped.
QList<AvatarAllowanceTimeDialog::Choice> AvatarAllowanceTimeDialog::fromVariant(
    const std::optional<QVariant>& result)
{
    QList<Choice> choices;
    if (!result)
        return choices;
    for (const QVariant& entry : result->toList()) {
        const QVariantMap map = entry.toMap();
        choices.append(Choice { map.value(QStringLiteral("day")).toString(),
            map.value(QStringLiteral("free")).toLongLong(),
            map.value(QStringLiteral("token")).toLongLong() });
    }
    return choices;
}

void AvatarAllowanceTimeDialog::toggleDay(const QString& day)
{
    // The list keeps the order of ticking, not of the week. From "mon", tapping "wed", then "mon"
    // twice, leaves "wed", "mon", because a day ticked again goes to the end.
    if (days_.contains(day))
        days_.removeAll(day);
    else
        days_.append(day);
    dayButtons_->setChosen(days_);
    // With no day ticked there is nothing to save, so the button goes away until a day is ticked
    // again.
    if (ProgressButton* save = frame_->saveButton())
        save->setVisible(!days_.isEmpty());
}

bool AvatarAllowanceTimeDialog::submit()
{
    // Refused without a message: error_ and the badge stay as they were.
    if (days_.isEmpty())
        return false;
    // Exactly 24 hours is allowed: 50000 + 36400 is 86400 and passes, one second more is refused.
    // The limit is per day, so the number of ticked days does not matter.
    if (free_ + token_ > daySeconds) {
        error_ = LocKey(allowanceDialogPage, QStringLiteral("error_more_then_24_hours")).text();
        errorBadge_->setText(*error_);
        errorBadge_->show();
        return false;
    }
    // Clears what an earlier refused attempt left, so error() is empty after a success.
    error_.reset();
    errorBadge_->hide();
    QList<Choice> choices;
    // Each day gets the same two times: "wed" and "mon" with 3600 and 1800 give (wed, 3600, 1800)
    // and (mon, 3600, 1800).
    for (const QString& day : days_)
        choices.append(Choice { day, free_, token_ });
    // Emitted before the close, so directly connected receivers run while the dialog is still
    // open.
    Q_EMIT saved(choices);
    BlurredPopup::close(this, toVariant(choices));
    return true;
}

} // namespace zentavo

#include "moc_avatar_allowance_time_dialog.cpp"

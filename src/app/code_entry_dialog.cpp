/*
 * Collects a code, hands it to an asynchronous checker and reports the outcome both as a signal
 * and as the popup's result. The confirm button and the Return key lead to submit(), which ends in
 * finish(true) or in a message; cancel goes straight to finish(false).
 */
#include "app/code_entry_dialog.h"

#include "widgets/dialogs/dialog_texts.h"
#include "widgets/overlay/blurred_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentavo {

CodeEntryDialog::CodeEntryDialog(
    const QString& title, const QString& hint, const QString& confirmText, Check check, QWidget* parent)
    : QWidget(parent)
    , check_(std::move(check))
    , entry_(new QLineEdit(this))
    , message_(new QLabel(this))
    , confirm_(new QPushButton(confirmText, this))
    , cancel_(new QPushButton(DialogTexts::global("cancel"), this))
{
    setObjectName(QStringLiteral("codeEntryDialog"));
    setAutoFillBackground(true);
    setMinimumWidth(360);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setWordWrap(true);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    // The title is scaled from the inherited font: 10 points become 12.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleLabel->setFont(titleFont);
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setPlaceholderText(hint);
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #C62828;"));
    message_->hide();
    confirm_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(titleLabel);
    layout->addWidget(entry_);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    connect(confirm_, &QPushButton::clicked, this, [this] { submit().then([] {}); });
    connect(entry_, &QLineEdit::returnPressed, this, [this] { submit().then([] {}); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(false); });
}

CodeEntryDialog::~CodeEntryDialog()
{
    *alive_ = false;
}

QCoro::Task<void> CodeEntryDialog::submit()
{
    // A second confirm during a running check is dropped, so checks don't overlap.
    if (checking_)
        co_return;
    checking_ = true;
    // The coroutine keeps its own share of the flag, because the member is gone once the dialog is
    // destroyed; the destructor clears the flag for it to read.
    const std::shared_ptr<bool> alive = alive_;
    // The text is copied before the field is emptied, and the field is already blank while the
    // check runs.
    const QString entered = entry_->text();
    entry_->clear();
    const std::optional<QString> wrong = co_await check_(entered);
    if (!*alive)
        co_return;
    checking_ = false;
    // Only the absence of a message means right; an empty message still counts as wrong.
    if (!wrong) {
        finish(true);
        co_return;
    }
    message_->setText(*wrong);
    message_->show();
}

void CodeEntryDialog::finish(bool right)
{
    // Listeners hear the result before the popup is asked to close.
    Q_EMIT finished(right);
    BlurredPopup::close(this, QVariant(right));
}

} // namespace zentavo

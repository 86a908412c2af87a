#include "widgets/dialogs/how_to_fix_dialog.h"

#include "foundation/loc_key.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("global"))
{
    return LocKey(pageKey, key);
}

} // namespace

HowToFixDialog::HowToFixDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , text_(new QLabel(this))
    , ok_(new QPushButton(_loc(QStringLiteral("ok")).text(), this))
    , close_(new QToolButton(this))
{
    setMaximumWidth(maxWidth);
    setObjectName(QStringLiteral("how_to_fix_dialog"));

    text_->setTextFormat(Qt::MarkdownText);
    text_->setText(text);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    text_->setOpenExternalLinks(false);

    close_->setText(QStringLiteral("✕"));
    close_->setAutoRaise(true);
    close_->setObjectName(QStringLiteral("how_to_fix_close"));
    ok_->setObjectName(QStringLiteral("how_to_fix_ok"));
    ok_->setDefault(true);
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addStretch();
    head->addWidget(close_);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(text_);
    layout->addLayout(foot);
}

QCoro::Task<void> HowToFixDialog::showGuide(QWidget* context, QString text)
{
    QPointer<HowToFixDialog> dialog = new HowToFixDialog(text, context ? context->window() : nullptr);
    dialog->setWindowModality(context ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    // The signal reaches the awaiter queued, through the dialog: a dialog deleted on its close
    // would be gone first, and the guide would never be over for the caller.
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

} // namespace zentavo

#include "moc_how_to_fix_dialog.cpp"

/*
 * Shows a markdown guide in a scrolling area under a close button. The constructor only builds the
 * widgets, while showGuide carries the dialog through its life: it creates it, opens it, waits for
 * the finished signal and schedules the deletion. The close button rejects the dialog, which emits
 * that signal and so resumes the waiting caller.
 */
#include "widgets/dialogs/how_to_fix_dialog.h"

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

HowToFixDialog::HowToFixDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , text_(new QLabel)
    , close_(new QToolButton(this))
{
    setMaximumWidth(maxWidth);
    setMaximumHeight(maxHeight);
    setObjectName(QStringLiteral("how_to_fix_dialog"));
    setWindowTitle(QString());

    text_->setTextFormat(Qt::MarkdownText);
    text_->setText(text);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A clicked link makes the label emit linkActivated and opens nothing by itself.
    text_->setOpenExternalLinks(false);
    KitTextStyle::regular(14, KitPalette::label()).applyTo(text_);

    close_->setIcon(
        MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText), 24));
    close_->setAutoRaise(true);
    close_->setObjectName(QStringLiteral("global::close"));
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    auto* head = new QHBoxLayout;
    head->addStretch();
    head->addWidget(close_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(text_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(scroll, 1);
}

QCoro::Task<void> HowToFixDialog::showGuide(QWidget* context, QString text)
{
    // The window becomes the parent and may delete the dialog during the wait, hence the guarded
    // pointer. Without a context there is no parent, so the dialog blocks the whole application.
    QPointer<HowToFixDialog> dialog = new HowToFixDialog(text, context ? context->window() : nullptr);
    dialog->setWindowModality(context ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    // The signal reaches the awaiter queued, through the dialog: a dialog deleted on its close
    // would be gone first, and the guide would never be over for the caller.
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The guard is null when something else has deleted the dialog by now.
    if (dialog)
        dialog->deleteLater();
}

} // namespace zentavo

#include "moc_how_to_fix_dialog.cpp"

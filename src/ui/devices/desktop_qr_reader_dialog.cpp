#include "ui/devices/desktop_qr_reader_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/text_input_formatter.h"
#include "hub/selected_dependencies_service.h"
#include "services/learning_cards_service.h"
#include "ui/devices/desktop_link_device_dialog.h"
#include "ui/devices/devices_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString entryText(const char* key)
{
    return LocKey(QStringLiteral("page_qr_code"), QString::fromLatin1(key)).text();
}

// Only letters and digits become part of the code (and of the document's path).
const TextInputFormatter& codeCharacters()
{
    static const TextInputFormatter formatter(QStringLiteral("[A-Za-z0-9]"));
    return formatter;
}

} // namespace

DesktopQrReaderDialog::DesktopQrReaderDialog(const DevicesServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("DesktopQrReaderDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(16);
    auto* description = new PlainLabel(entryText("reader_description"), content);
    description->setWordWrap(true);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(description);
    column->addWidget(description);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    for (int i = 0; i < codeLength; ++i) {
        auto* box = new InputField(
            InputField::Params {
                .id = QStringLiteral("tid_code_") + QString::number(i),
                .onChanged = [this, i](const QString& text) { onBoxChanged(i, text); },
                .inputFormatters = { codeCharacters() },
                .maxLength = 1,
                .style = KitTextStyle::boldFace(44, KitPalette::color(KitPalette::darkText)),
                .textAlign = Qt::AlignCenter,
                .height = 80,
            },
            content);
        box->setFixedWidth(72);
        boxes_[static_cast<std::size_t>(i)] = box;
        row->addWidget(box);
    }
    row->addStretch(1);
    column->addLayout(row);

    QList<DialogRightAction> actions;
    const std::optional<Account> account = s_.hub.streams().selectedAccount.currentValue();
    const std::optional<LearningCard> card = LearningCardsService::getCardById(learningCardId);
    if (account && card) {
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::school, KitPalette::color(KitPalette::labelGrey)),
            .role = DialogRightAction::IconRole::School,
            .label = card->title().text(),
            .onTap =
                [this] {
                    ScreenOpeners::shared()
                        .openView(this, QStringLiteral("StepsWidget"),
                            { { QStringLiteral("cardId"), learningCardId },
                                { QStringLiteral("status"), QStringLiteral("ACTIVE") },
                                { QStringLiteral("startStep"), 0 } },
                            ScreenOpeners::Presentation::modalSheet)
                        .then([](std::optional<QVariant>) {});
                },
        });
    }
    frame_ = new BasicDialogHead(
        BasicDialogHead::Params {
            .title = entryText("parent_page_title"),
            .child = content,
            .onSave = [this]() -> QCoro::Task<Outcome<void>> {
                link();
                co_return Outcome<void>::success();
            },
            .onCancel = [this] { BlurredPopup::close(this); },
            .validation = [this] { return isComplete(); },
            .submitButton = std::make_pair(entryText("link_device_btn"), ButtonStyles::PRIMARY()),
            .appStyle = AppStyleEnum::CHILD_STYLE,
            .rightActions = actions,
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

QString DesktopQrReaderDialog::code() const
{
    QString joined;
    for (const QString& text : texts_)
        joined += text;
    return joined;
}

bool DesktopQrReaderDialog::isComplete() const
{
    static const QRegularExpression five(QStringLiteral("^[A-Z0-9]{5}$"));
    return five.match(code()).hasMatch();
}

void DesktopQrReaderDialog::onBoxChanged(int index, const QString& text)
{
    InputField* box = boxes_.at(static_cast<std::size_t>(index));
    const QString upper = text.toUpper();
    if (upper != text) {
        // Upper case, the selection kept.
        QLineEdit* edit = box->lineEdit();
        const int cursor = edit ? edit->cursorPosition() : 0;
        box->setText(upper);
        if (edit)
            edit->setCursorPosition(cursor);
    }
    QString& stored = texts_.at(static_cast<std::size_t>(index));
    if (upper == stored)
        return;
    stored = upper;
    if (!upper.isEmpty()) {
        if (index + 1 < codeLength) {
            if (QWidget* next = boxes_.at(static_cast<std::size_t>(index + 1))->editor())
                next->setFocus(Qt::TabFocusReason);
        } else if (frame_ && frame_->saveButton()) {
            frame_->saveButton()->setFocus(Qt::TabFocusReason);
        }
    } else if (index > 0) {
        if (QWidget* previous = boxes_.at(static_cast<std::size_t>(index - 1))->editor())
            previous->setFocus(Qt::BacktabFocusReason);
    }
    if (frame_)
        frame_->rerender();
}

void DesktopQrReaderDialog::link()
{
    if (!isComplete())
        return;
    const QString joined = code();
    Q_EMIT linkRequested(joined);
    QPointer<QWidget> host = window();
    const DevicesServices* services = &s_;
    BlurredPopup::close(this);
    if (!host)
        return;
    auto* dialog = new DesktopLinkDeviceDialog(*services, joined);
    WidgetExtension::openPopup(host, dialog, BlurredPopup::Options { .barrierDismissible = true });
}

} // namespace zentavo

#include "moc_desktop_qr_reader_dialog.cpp"

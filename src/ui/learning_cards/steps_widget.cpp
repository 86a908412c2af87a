/*
 * Shows one step of a card at a time and writes the card's progress when the last step is
 * confirmed. currentStep_ drives everything on view: the buttons change it and rebuild then renews
 * the heading, text and labels. A card with HISTORY status is only read, so its last step closes
 * the view without a write. Otherwise finishCard awaits the service and closes on success, guarded
 * by finishing_ against a second start and by a shared flag against the view's destruction.
 */
#include "ui/learning_cards/steps_widget.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/learning_cards_service.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t stepsRingGlyph = 0xe837;
constexpr char32_t stepsCloseGlyph = 0xe5cd;
constexpr int stepsWidth = 560;
constexpr int stepsTextHeight = 300;

LocKey globalKey(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key));
}

LocKey cardsKey(const char* key)
{
    return LocKey(LearningCardsService::cardsPage, QString::fromLatin1(key));
}

QColor cardColour(const LearningCard& card)
{
    // A card with a gradient has no single colour to draw text and the ring in, so the general
    // label colour stands in.
    return card.gradient() ? KitPalette::label() : QColor::fromRgba(card.color());
}

} // namespace

// startStep is brought into the card's range: for a card with 3 steps, 7 becomes 2 and -1 becomes
// 0.
StepsWidget::StepsWidget(const LearningCardsServices& services, Account account, LearningCard card,
    LearningCardStatus status, int startStep, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , account_(std::move(account))
    , card_(std::move(card))
    , status_(status)
    , currentStep_(qBound(0, startStep, qMax(0, int(card_.steps().size()) - 1)))
{
    setObjectName(QStringLiteral("StepsWidget"));
    setMinimumWidth(stepsWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(MaterialIconFont::label(stepsRingGlyph, cardColour(card_), 24));
    heading_ = new PlainLabel;
    heading_->setObjectName(QStringLiteral("learning_card_heading"));
    heading_->setWordWrap(true);
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(heading_);
    header->addWidget(heading_, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("close_learning_card"));
    close->setToolTip(globalKey("close").text());
    close->setIcon(MaterialIconFont::icon(stepsCloseGlyph, KitPalette::label(), 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // Written with this-> because the local button is also called close and hides the method.
    connect(close, &QToolButton::clicked, this, [this] { this->close(); });
    header->addWidget(close);
    column->addLayout(header);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("learning_card_text"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(stepsTextHeight);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Stepping back stops at 0. The button keeps its text, while main_ gets its label from rebuild
    // because that depends on the step.
    back_ = new ProgressButton(ProgressButton::Params {
        .id = globalKey("back").joinedKey(),
        .onPressed =
            [this] {
                currentStep_ = qMax(0, currentStep_ - 1);
                rebuild();
            },
        .styles = ButtonStyles::SECONDARY(),
        .text = globalKey("back").text(),
    });
    main_ = new ProgressButton(ProgressButton::Params {
        .onPressed = [this] { onMain(); },
        .styles = ButtonStyles::PRIMARY(),
    });
    buttons->addWidget(back_, 1);
    buttons->addWidget(main_, 1);
    column->addLayout(buttons);
    // Comes last, as it fills heading_, scroll_ and both buttons, which must all exist by then.
    rebuild();
}

StepsWidget::~StepsWidget()
{
    *alive_ = false;
}

// Builds the view from named arguments: cardId, status and startStep. Returns nullptr after
// logging a warning when no account is selected, the card is unknown or it has no steps, so
// callers must check the result.
std::unique_ptr<StepsWidget> StepsWidget::makeNamed(
    const LearningCardsServices& services, const QVariantMap& arguments)
{
    const QString cardId = arguments.value(QStringLiteral("cardId")).toString();
    const std::optional<Account>& account = services.hub.streams().selectedAccount.currentValue();
    if (!account) {
        services.log.warnN(QStringLiteral("StepsWidget: no account selected for card ") + cardId);
        return nullptr;
    }
    const std::optional<LearningCard> card = LearningCardsService::getCardById(cardId);
    if (!card || card->steps().isEmpty()) {
        services.log.warnN(QStringLiteral("StepsWidget: no learning card ") + cardId);
        return nullptr;
    }
    const QString statusName = arguments.value(QStringLiteral("status")).toString();
    // The status is matched by its name; a missing or unknown name falls back to ACTIVE, with
    // which the last step writes progress.
    const LearningCardStatus status = findEnum<LearningCardStatus>([&statusName](LearningCardStatus value) {
        return valueName(value) == statusName;
    }).value_or(LearningCardStatus::ACTIVE);
    // A step past either end would index outside the card's steps.
    const int lastStep = static_cast<int>(card->steps().size()) - 1;
    // A missing or non-numeric startStep reads as 0. For a card with 5 steps, 9 becomes 4.
    const int startStep = qBound(0, arguments.value(QStringLiteral("startStep"), 0).toInt(), lastStep);
    return std::make_unique<StepsWidget>(services, *account, *card, status, startStep);
}

void StepsWidget::open(QWidget* context, const LearningCardsServices& services, const Account& account,
    const LearningCard& card, LearningCardStatus status, int startStep)
{
    // The view is made without a parent and handed to the sheet. Nothing waits for the sheet's
    // result, since the view does its own writing.
    static_cast<void>(WidgetExtension::showInModalBottomSheet(
        context, new StepsWidget(services, account, card, status, startStep)));
}

bool StepsWidget::isLastStep() const
{
    return currentStep_ == card_.steps().size() - 1;
}

QString StepsWidget::heading() const
{
    // A card with one step needs no count, so its title serves as the heading and rebuild leaves
    // out the separate title line.
    if (card_.steps().size() == 1)
        return card_.title().text();
    // The first inject puts in the step counted from 1 and the second the total: index 1 of 3
    // steps gives 2 and 3.
    QString text = StringExtensions::inject(cardsKey("step_title").text(), currentStep_ + 1);
    return StringExtensions::inject(text, int(card_.steps().size()));
}

// Brings the whole view in line with currentStep_, so it must run after every change of that
// value. The text is built as a new widget each time instead of being updated.
void StepsWidget::rebuild()
{
    heading_->setText(heading());

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* text = new QVBoxLayout(content);
    text->setContentsMargins(0, 0, 8, 0);
    text->setSpacing(12);
    if (card_.steps().size() > 1) {
        auto* title = new PlainLabel(card_.title().text());
        title->setObjectName(QStringLiteral("learning_card_title"));
        title->setWordWrap(true);
        KitTextStyle::boldFace(18, cardColour(card_)).applyTo(title);
        text->addWidget(title);
    }
    const LearningCard::Step& step = card_.steps().at(currentStep_);
    auto* markdown = new MarkdownText(MarkdownText::Params {
        .text = step.first().text(),
        .style = KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)),
    });
    markdown->setObjectName(QStringLiteral("learning_card_step_text"));
    text->addWidget(markdown);
    text->addStretch(1);
    // QScrollArea takes ownership of the new content and deletes the widget it held before, so
    // earlier steps do not pile up.
    scroll_->setWidget(content);
    // The sheet's white shows through: the scroll area fills what it is given.
    content->setAutoFillBackground(false);
    // A new step starts at its top, even if the previous one was scrolled down.
    scroll_->verticalScrollBar()->setValue(0);

    back_->setVisible(currentStep_ > 0);
    // The label is chosen in order: history cards show only next or close, then a step's own label
    // wins, even on the last step, then the last step says completed. A middle step without its
    // own label keeps next.
    LocKey label = globalKey("tid_next");
    if (status_ == LearningCardStatus::HISTORY)
        label = isLastStep() ? globalKey("close") : globalKey("tid_next");
    else if (step.second())
        label = *step.second();
    else if (isLastStep())
        label = cardsKey("completed");
    // The object name follows the label's key, so it changes from step to step and cannot serve as
    // a fixed name for this button.
    main_->setObjectName(label.joinedKey());
    mainLabel_ = label.text();
    main_->setLabel(mainLabel_);
}

void StepsWidget::onMain()
{
    // Before the last step the button only moves forward, whatever its label says; nothing is
    // written until the end.
    if (!isLastStep()) {
        ++currentStep_;
        rebuild();
        return;
    }
    if (status_ == LearningCardStatus::HISTORY) {
        close();
        return;
    }
    // A second click while the write is under way is dropped, so the card is not recorded twice.
    if (!finishing_)
        static_cast<void>(finishCard());
}

QCoro::Task<void> StepsWidget::finishCard()
{
    finishing_ = true;
    main_->setLoading(true);
    const std::shared_ptr<bool> alive = alive_;
    // A card with an action is only marked as started; its review comes once the action is done,
    // as when ParentsLeaningCards reports DEVICE_LINKED. A card without one is ready for review
    // right away.
    const std::optional<LearningActionEnum> action = card_.action();
    // Each call is named first: GCC 12 mishandles a co_await inside a conditional.
    auto writing
        = action ? services_.cards.started(account_, card_) : services_.cards.readyForReview(account_, card_);
    const Outcome<void> outcome = co_await std::move(writing);
    // The view may have been closed and destroyed during the write, so no member is touched before
    // this check.
    if (!*alive)
        co_return;
    // Reset before the outcome is looked at, so the button works again after a failed write too.
    finishing_ = false;
    main_->setLoading(false);
    if (!outcome.ok()) {
        // The card stays open, so the parent can try again.
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
        co_return;
    }
    // No pairing-code reader runs on the desktop: a card's action is done elsewhere in the
    // program, so every action, device linking too, closes the view here.
    close();
}

// Closes the popup that holds this view. When BlurredPopup reports that it closed none, the widget
// just hides itself.
void StepsWidget::close()
{
    if (!BlurredPopup::close(this))
        hide();
}

} // namespace zentavo

#include "moc_steps_widget.cpp"

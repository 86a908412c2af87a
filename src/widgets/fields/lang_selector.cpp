/*
 * Shows the language in use as a globe with its upper-case code, and switches language through a
 * menu. A new language arrives in two ways: the language stream reports it to setLocale, or the
 * user picks a menu entry and choose takes it. Both end in applyNewLanguage, a coroutine that sets
 * selected_, optionally shows a loading card, waits for the caller's sync and then calls
 * onLanguageChanged. selected_ is the shared state: while it is empty nothing is painted, presses
 * pass on to the parent and the menu stays shut. card_ holds the open loading card, which the end
 * of the change or the destructor closes.
 */
#include "widgets/fields/lang_selector.h"

#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "foundation/log_service.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/guarded_task.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

namespace lang_selector_detail {

constexpr int cornerRadius = 8;

// The loading card: a spinner over the loading text of the language being applied.
QWidget* loadingCard(LangEnum language)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("lang_loading_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // A style sheet also reaches child widgets, so the rule names the card's object name; a bare
    // background rule would give the spinner and the text the white box too.
    card->setStyleSheet(QStringLiteral("#lang_loading_card { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::accentBlue), 50, card), 0, Qt::AlignCenter);
    auto* text = new PlainLabel(LangSelector::loadingText(language), card);
    text->setObjectName(QStringLiteral("lang_loading_text"));
    text->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(text);
    column->addWidget(text);
    return card;
}

// What an entry of the language menu shows: the current language bold behind a green check.
QWidget* menuRow(const LangSelector::MenuEntry& entry)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(8);
    // Other rows keep no room for the check: their title starts at 16, the current one's at 16 +
    // 20 + 8 = 44.
    if (entry.current) {
        auto* check = new PlainLabel(row);
        check->setObjectName(QStringLiteral("lang_menu_check"));
        check->setPixmap(
            AwesomeIcons::pixmap(AwesomeIcons::Check, KitPalette::color(KitPalette::switchGreen), 20));
        check->setFixedSize(20, 20);
        line->addWidget(check);
    }
    auto* title = new PlainLabel(entry.title, row);
    title->setObjectName(QStringLiteral("lang_menu_title"));
    const QColor colour = KitPalette::color(KitPalette::darkText);
    (entry.current ? KitTextStyle::boldFace(16, colour) : KitTextStyle::regular(16, colour)).applyTo(title);
    line->addWidget(title);
    line->addStretch();
    return row;
}

} // namespace lang_selector_detail

// The texts are fixed here, each in the language being loaded. The switch has no default, so a
// compiler can warn about a language without a case; a value outside the list gets the English
// text.
QString LangSelector::loadingText(LangEnum language)
{
    switch (language) {
    case LangEnum::EN:
        return QStringLiteral("Loading localization");
    case LangEnum::UK:
        return QStringLiteral("Завантаження локалізації");
    case LangEnum::ES:
        return QStringLiteral("Cargando localización");
    case LangEnum::PT:
        return QStringLiteral("Carregando localização");
    case LangEnum::DE:
        return QStringLiteral("Lokalisierung wird geladen");
    case LangEnum::FR:
        return QStringLiteral("Chargement de la localisation");
    case LangEnum::FI:
        return QStringLiteral("Ladataan lokalisointia");
    case LangEnum::JA:
        return QStringLiteral("ローカライズを読み込み中");
    }
    return QStringLiteral("Loading localization");
}

LangSelector::LangSelector(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("lang_selector"));
    setFixedWidth(buttonWidth);
    setCursor(Qt::PointingHandCursor);
    // The menu's anchor: an empty spot at the control's top-left corner, never in the way of taps;
    // the menu opens at an offset from it.
    menu_ = new PopupMenuButton({
                                    .trigger = new QWidget,
                                    .entries =
                                        [this] {
                                            QList<PopupMenuEntry*> entries;
                                            for (const MenuEntry& entry : menuEntries())
                                                entries.append(new PopupMenuItemT<LangEnum>(
                                                    QStringLiteral("lang_menu_%1").arg(code(entry.language)),
                                                    entry.language, lang_selector_detail::menuRow(entry)));
                                            return entries;
                                        },
                                    .onSelected =
                                        [this](PopupMenuEntry& chosen) {
                                            // The cast holds because the entries callback above
                                            // creates nothing but PopupMenuItemT<LangEnum>; an
                                            // entry of another type there would break it.
                                            choose(static_cast<PopupMenuItemT<LangEnum>&>(chosen).value());
                                        },
                                },
        this);
    menu_->setAttribute(Qt::WA_TransparentForMouseEvents);
    menu_->setGeometry(0, 0, 0, 0);
    // An anchor of no size is no stop for Tab.
    for (QWidget* anchor : menu_->findChildren<CustomMenu*>())
        anchor->setFocusPolicy(Qt::NoFocus);
    // The stream calls at once with its current language.
    listener_ = LanguageState::selectedLangStreamController().listen(
        this, [this](const std::optional<LangEnum>& language) { setLocale(language); });
}

// The listener captures this, so it is removed here. The card must go too: neither a click outside
// nor Escape closes it, and the coroutine leaves early once the control is gone.
LangSelector::~LangSelector()
{
    LanguageState::selectedLangStreamController().removeListener(listener_);
    dismissCard();
}

QSize LangSelector::sizeHint() const
{
    return QSize(buttonWidth, 40);
}

BlurredPopup* LangSelector::loadingCard() const
{
    return card_;
}

// Empty until the first language has been applied.
QString LangSelector::shownCode() const
{
    return selected_ ? code(*selected_).toUpper() : QString();
}

void LangSelector::setLocale(const std::optional<LangEnum>& language)
{
    // A report of the language already in use ends here, so a change made through choose is not
    // applied again when the stream repeats it.
    if (!language || language == selected_)
        return;
    const LangEnum chosen = *language;
    // After the current turn, and only while the control is still there.
    QMetaObject::invokeMethod(
        this, [this, chosen] { applyNewLanguage(chosen, false); }, Qt::QueuedConnection);
}

void LangSelector::choose(LangEnum language)
{
    // With nothing selected yet the comparison is false, so the choice goes through.
    if (language == selected_)
        return;
    applyNewLanguage(language, true);
}

QCoro::Task<void> LangSelector::applyNewLanguage(LangEnum language, bool saveToPrefs)
{
    // Whoever follows the language may build the screens anew, this control with them, while
    // this runs (at the change itself or during the texts' sync): nothing of the control is
    // touched once it is gone, and what is needed after the wait is copied first.
    const QPointer<LangSelector> self(this);
    // Must be read before selected_ changes. The first language from the stream shows the card
    // since selected_ is empty; a later one, say DE to FR, changes silently; a menu choice shows
    // it each time.
    const bool showCard = saveToPrefs || !selected_;
    selected_ = language;
    update();
    if (showCard)
        openCard(language);
    // The copy lives in the coroutine's frame, so the function and its captures last through the
    // wait even if params_ is destroyed with the control.
    const std::function<QCoro::Task<void>()> sync = params_.sync;
    if (saveToPrefs) {
        AppSharedPreferences* preferences
            = params_.preferences ? params_.preferences : &AppSharedPreferences::instance();
        // Not awaited: the change goes on while the preference is being stored, and a failed store
        // is only logged, leaving the new language in use.
        awaitFor<bool>(
            this, QStringLiteral("LangSelector.saveLanguage"),
            [preferences, language] { return preferences->setSelectedLanguage(language); },
            [](bool stored) {
                if (!stored)
                    LogService::instance().warnN(QStringLiteral("The chosen language was not stored"));
            });
        LocalisationServiceNew::setSelectedLanguage(language);
        if (!self)
            co_return;
    }
    // Without a sync there is no wait, and a card opened above is closed again in the same turn.
    if (sync)
        co_await sync();
    // The destructor has already closed the card in this case, and onLanguageChanged is not
    // called.
    if (!self)
        co_return;
    if (showCard)
        dismissCard();
    if (params_.onLanguageChanged)
        params_.onLanguageChanged(language);
}

void LangSelector::openCard(LangEnum language)
{
    // card_ can hold one card, so an earlier one is closed before its pointer is overwritten.
    dismissCard();
    card_ = WidgetExtension::openPopup(this, lang_selector_detail::loadingCard(language),
        // Only the language's arrival removes the note.
        BlurredPopup::Options { .barrierDismissible = false, .escapeCloses = false });
}

void LangSelector::dismissCard()
{
    if (BlurredPopup* card = card_) {
        // Cleared before finish(), so a nested call finds no card and does not finish it twice.
        card_ = nullptr;
        card->finish();
    }
}

void LangSelector::paintEvent(QPaintEvent*)
{
    if (!selected_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawRoundedRect(
            QRectF(rect()), lang_selector_detail::cornerRadius, lang_selector_detail::cornerRadius);
    }
    const KitTextStyle style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::white));
    const QString text = shownCode();
    const QFontMetrics metrics(style.font());
    // Icon, gap and text are centred as one block. With a text 22 wide in a control 80 wide, total
    // is 50, x is 15 and the text starts at 15 + 28 = 43.
    const int total = 24 + 4 + metrics.horizontalAdvance(text);
    const int x = (width() - total) / 2;
    painter.drawPixmap(x, (height() - 24) / 2, AwesomeIcons::pixmap(AwesomeIcons::Globe, style.color, 24));
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(QRect(x + 28, 0, width() - x - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void LangSelector::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press is what brings the matching release to this control; an ignored one goes
    // to the parent.
    event->setAccepted(selected_.has_value());
}

void LangSelector::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the control cancels the click.
    if (!selected_ || !rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        showLanguageMenu(QPoint(0, height()));
    else if (event->button() == Qt::RightButton)
        showLanguageMenu(event->position().toPoint());
}

QList<LangSelector::MenuEntry> LangSelector::menuEntries() const
{
    QList<MenuEntry> entries;
    for (const LangEnum language : supportedLanguages())
        entries.append(MenuEntry { language, title(language), language == selected_ });
    return entries;
}

void LangSelector::showLanguageMenu(QPoint at)
{
    if (!selected_)
        return;
    // The anchor sits at the control's top-left corner, so a position in the control's own
    // coordinates serves directly as the offset: (0, height()) opens the menu at the lower left
    // edge, a right click at the pointer.
    menu_->anchor()->setOffset(at);
    menu_->open();
}

} // namespace zentavo

#include "moc_lang_selector.cpp"

/*
 * Shows the learning cards of the selected account as a grid with status filters, or the results
 * of a text search over their steps. A spinner stands in until the first account arrives;
 * setAccount then builds the search field, chips and scroll area once and fills them. query_
 * decides what is seen: while it is empty the chips and the grid show, otherwise the clear button
 * and the results. Changes of account, filter or query update their own state first and then
 * rebuild the body from it through refreshBody. Taps on search results go through openCard,
 * whereas grid cards open their steps themselves.
 */
#include "ui/learning_cards/learning_cards_screen_mobile_web.h"

#include "foundation/image_file_name.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/learning_cards_service.h"
#include "ui/learning_cards/learning_card_widget.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/learning_cards/steps_widget.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t screenSearchGlyph = 0xe8b6;
constexpr char32_t screenClearGlyph = 0xe5cd;
constexpr char32_t screenNoDataGlyph = 0xe873;
constexpr double screenPanelRadius = 24;
constexpr int screenPanelPadding = 24;
constexpr int screenGridGap = 16;
constexpr int screenResultGap = 12;
constexpr int screenNoDataSize = 120;
constexpr double screenHeaderTint = 0.12;
const QString screenNoDataPicture = QStringLiteral("child_style/no_data_icon.svg");

LocKey key(const char* page, const char* text)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(text));
}

// One filter chip. An empty filter stands for all cards.
struct ChipSpec {
    LocKey label;
    QRgb colour;
    std::optional<LearningCardStatus> filter;
};

// refreshChips pairs these entries with chipButtons_ by position, so each call must return the
// same number in the same order.
QList<ChipSpec> chipSpecs()
{
    return {
        { key("global", "all"), KitPalette::brandBlue, std::nullopt },
        { key("activity_mobile_widget", "activities_completed_label"), KitPalette::switchGreen,
            LearningCardStatus::HISTORY },
        { key("activity_mobile_widget", "activities_todo_label"), KitPalette::pink,
            LearningCardStatus::ACTIVE },
    };
}

// Cards are compared by id alone, so a completed card counts even if its other data differ from
// the general list.
bool isDone(const QList<LearningCard>& done, const LearningCard& card)
{
    for (const LearningCard& each : done) {
        if (each.id() == card.id())
            return true;
    }
    return false;
}

} // namespace

LearningCardsScreenMobileWeb::LearningCardsScreenMobileWeb(
    const LearningCardsServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("LearningCardsScreenMobileWeb"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), screenPanelRadius);
    outer->addWidget(panel);
    column_ = new QVBoxLayout(panel);
    column_->setContentsMargins(
        screenPanelPadding, screenPanelPadding, screenPanelPadding, screenPanelPadding);
    column_->setSpacing(screenGridGap);
    // Stays in the panel until buildFrame removes it, thus for as long as no account is selected.
    spinner_ = ImageU::customSpinner(KitPalette::color(KitPalette::brandBlue), 50);
    spinner_->setObjectName(QStringLiteral("learning_cards_spinner"));
    column_->addWidget(spinner_, 1, Qt::AlignCenter);

    // Subscribed last, because setAccount works on column_ and spinner_, which must be set by
    // then.
    accountListener_ = services_.hub.streams().selectedAccount.listen(
        this, [this](const std::optional<Account>& account) { setAccount(account); });
}

LearningCardsScreenMobileWeb::~LearningCardsScreenMobileWeb()
{
    // The listener captures this, so it must not outlive the screen.
    services_.hub.streams().selectedAccount.removeListener(accountListener_);
}

void LearningCardsScreenMobileWeb::setAccount(const std::optional<Account>& account)
{
    // Losing the account changes nothing on screen: the last one and its cards stay.
    if (!account)
        return;
    account_ = account;
    // The completed cards are read only here. Changing the filter or leaving the search reuses
    // this list until the stream delivers an account again.
    done_ = services_.cards.getCompletedLearningCards(*account);
    // field_ doubles as the sign that the frame exists, so the frame is built for the first
    // account only.
    if (!field_)
        buildFrame();
    // The query and its results stay; only the grid follows the account.
    if (query_.isEmpty())
        refreshBody();
}

void LearningCardsScreenMobileWeb::buildFrame()
{
    if (spinner_) {
        column_->removeWidget(spinner_);
        // deleteLater waits for the event loop, so the spinner is hidden at once, and the null
        // pointer keeps it from being used again.
        spinner_->hide();
        spinner_->deleteLater();
        spinner_ = nullptr;
    }
    const LocKey search = key("global", "search");
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("learning_cards_search_clear"));
    clear_->setIcon(MaterialIconFont::icon(screenClearGlyph, KitPalette::label(), 20));
    clear_->setAutoRaise(true);
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->hide();
    // An empty search text is the one way back to the grid; onTextSearch also empties the field.
    connect(clear_, &QToolButton::clicked, this, [this] { onTextSearch(QString()); });
    field_ = new InputField(InputField::Params {
        .id = search.joinedKey(),
        .hint = search.text(),
        .value = query_,
        .onChanged = [this](const QString& text) { onTextSearch(text); },
        .prefixIcon = MaterialIconFont::label(screenSearchGlyph, KitPalette::label(), 20),
        .trailing = clear_,
    });
    column_->addWidget(field_);

    chips_ = new QWidget;
    chips_->setObjectName(QStringLiteral("learning_cards_filters"));
    auto* row = new QHBoxLayout(chips_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const ChipSpec& spec : chipSpecs()) {
        // Copied for the lambda, because spec belongs to a temporary list that ends with the loop.
        const std::optional<LearningCardStatus> filter = spec.filter;
        auto* chip = new NumberedOutlinedButtonNew(NumberedOutlinedButtonNew::Params {
            .onTap = [this, filter] { setStatusFilter(filter); },
            .color = KitPalette::color(spec.colour),
            .text = spec.label.text(),
        });
        chip->setObjectName(spec.label.joinedKey());
        row->addWidget(chip);
        chipButtons_.append(chip);
    }
    row->addStretch(1);
    column_->addWidget(chips_);

    body_ = new QScrollArea;
    body_->setObjectName(QStringLiteral("learning_cards_body"));
    body_->setWidgetResizable(true);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->viewport()->setAutoFillBackground(false);
    column_->addWidget(body_, 1);
    // The chips made above carry no "selected" property yet, so this call replaces each of them
    // with one that shows its state. It needs chips_ and clear_ to exist. The body is left empty
    // for setAccount to fill.
    refreshChips();
}

void LearningCardsScreenMobileWeb::setStatusFilter(std::optional<LearningCardStatus> filter)
{
    filter_ = filter;
    refreshChips();
    // During a search the body shows results, which the filter does not affect. The new filter is
    // kept for when the grid returns.
    if (query_.isEmpty())
        refreshBody();
}

void LearningCardsScreenMobileWeb::refreshChips()
{
    const QList<ChipSpec> specs = chipSpecs();
    for (int i = 0; i < chipButtons_.size(); ++i) {
        NumberedOutlinedButtonNew* old = chipButtons_[i];
        // Two empty optionals are equal, so the chip for all cards is the selected one when no
        // filter is set.
        const bool selected = specs[i].filter == filter_;
        // A chip whose state is unchanged is kept. Going from all to completed remakes those two
        // chips and leaves the third alone. The validity check matters because a missing property
        // would read as false and pass for an unselected chip.
        if (old->property("selected").isValid() && old->property("selected").toBool() == selected)
            continue;
        // The chip draws its selection when made, so a changed one is made anew.
        const std::optional<LearningCardStatus> filter = specs[i].filter;
        auto* chip = new NumberedOutlinedButtonNew(NumberedOutlinedButtonNew::Params {
            .onTap = [this, filter] { setStatusFilter(filter); },
            .color = KitPalette::color(specs[i].colour),
            .selected = selected,
            .text = specs[i].label.text(),
        });
        chip->setObjectName(specs[i].label.joinedKey());
        chip->setProperty("selected", selected);
        // The layout hands back the old item, which is ours to delete.
        delete chips_->layout()->replaceWidget(old, chip);
        old->hide();
        // Deletion is put off because old may be the very chip whose tap led here, and its handler
        // is still running.
        old->deleteLater();
        chipButtons_[i] = chip;
    }
    // The chips and the clear button are never asked to show together: an empty query shows the
    // chips, any other the button.
    chips_->setVisible(query_.isEmpty());
    clear_->setVisible(!query_.isEmpty());
}

void LearningCardsScreenMobileWeb::onTextSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Outer spaces make no new search: typing "cat " after "cat" ends here.
    if (trimmed == query_)
        return;
    if (trimmed.isEmpty()) {
        // query_ is emptied before the field is. If setText reports its change through onChanged,
        // the nested call finds both texts empty and returns at the comparison above.
        query_.clear();
        results_.clear();
        if (field_ && !field_->text().isEmpty())
            field_->setText(QString());
        refreshChips();
        refreshBody();
        return;
    }
    query_ = trimmed;
    const LangEnum language = LanguageState::selectedAppLocale();
    // Folding every step is the slow part, so the prepared search is kept between queries. It is
    // dropped for a new one only when the locale differs from the one it was made for.
    if (!search_ || searchLanguage_ != language) {
        // The steps' plain texts are prepared once for the language in force.
        search_.emplace(LearningCardsService::generalList());
        searchLanguage_ = language;
    }
    results_ = search_->search(query_);
    // Counts the searches really run; repeated and empty queries return before this.
    ++searches_;
    refreshChips();
    refreshBody();
}

void LearningCardsScreenMobileWeb::refreshBody()
{
    if (!body_)
        return;
    // The list holds bare pointers to cards inside the old content, which setWidget is about to
    // delete. It is cleared before building because buildGrid appends the new ones, and it stays
    // empty while results are shown.
    gridCards_.clear();
    QWidget* content = query_.isEmpty() ? buildGrid() : buildResults();
    // The scroll area takes ownership of content and deletes the widget it held before. It also
    // turns on the background fill of the new one, so the fill can be switched off only after this
    // call.
    body_->setWidget(content);
    // The panel's white shows through: the scroll area fills what it is given.
    content->setAutoFillBackground(false);
    // New content starts at the top instead of at the old scroll position.
    body_->verticalScrollBar()->setValue(0);
}

// Requires account_ to be set, as it is dereferenced for each card. setAccount ensures this by
// storing the account before the body is created.
QWidget* LearningCardsScreenMobileWeb::buildGrid()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("learning_cards_grid"));
    grid->setAutoFillBackground(false);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(screenGridGap);
    int index = 0;
    for (const LearningCard& card : LearningCardsService::generalList()) {
        const bool done = isDone(done_, card);
        // An empty filter equals neither status, so both tests let every card through.
        if (filter_ == LearningCardStatus::HISTORY && !done)
            continue;
        if (filter_ == LearningCardStatus::ACTIVE && done)
            continue;
        auto* face = new LearningCardWidget(services_,
            LearningCardWidget::Params { .account = *account_,
                .card = card,
                .status = done ? LearningCardStatus::HISTORY : LearningCardStatus::ACTIVE });
        // index counts the shown cards only, so filtered ones leave no holes. If columns were 3,
        // the card with index 4 would go to row 1, column 1.
        layout->addWidget(face, index / columns, index % columns);
        gridCards_.append(face);
        ++index;
    }
    // Equal stretch keeps the columns the same width, even when a short list leaves some of them
    // empty.
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    // The row after the last one takes the spare height, which keeps a few cards at the top
    // instead of spreading them out.
    layout->setRowStretch(layout->rowCount(), 1);
    return grid;
}

// Builds the list from results_ as the last search left it: a tappable header per card, followed
// by one tappable box per matching step, or a notice when nothing was found.
QWidget* LearningCardsScreenMobileWeb::buildResults()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("learning_cards_results"));
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(screenResultGap);
    if (results_.isEmpty()) {
        // With the stretch added after the message, this centres the notice vertically.
        column->addStretch(1);
        const QString picture = ImageFileName::getSVG(screenNoDataPicture);
        QLabel* image = QFile::exists(picture)
            ? ImageU::asset(picture, ImageOptions { .height = screenNoDataSize, .width = screenNoDataSize })
            : MaterialIconFont::label(
                screenNoDataGlyph, KitPalette::color(KitPalette::mutedGrey), screenNoDataSize);
        image->setAlignment(Qt::AlignCenter);
        column->addWidget(image, 0, Qt::AlignHCenter);
        auto* message = new PlainLabel(key("table_widget", "no_records_message").text());
        message->setObjectName(QStringLiteral("no_records_message"));
        message->setAlignment(Qt::AlignCenter);
        KitTextStyle::boldFace(16, KitPalette::label()).applyTo(message);
        column->addWidget(message);
        column->addStretch(1);
        return list;
    }
    for (const LearningCardSearch::Result& result : std::as_const(results_)) {
        // A copy for the tap handlers below. They capture it by value because results_ is replaced
        // by the next search.
        const LearningCard card = result.card;
        const QColor colour = QColor::fromRgba(card.color());
        auto* title = new PlainLabel(card.title().text());
        title->setWordWrap(true);
        KitTextStyle::boldFace(18, colour).applyTo(title);
        auto* header = new RoundedBox(KitPalette::color(card.color(), screenHeaderTint), std::nullopt, 12);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(16, 12, 16, 12);
        headerRow->addWidget(title);
        // The header stands for the whole card and opens it at its first step.
        auto* headerTap = new InkWellT(
            header, [this, card] { openCard(card, 0); }, QStringLiteral("learning_card_result_") + card.id());
        column->addWidget(headerTap);
        for (const LearningCardSearch::Match& match : result.matches) {
            auto* box = new RoundedBox(KitPalette::color(KitPalette::white), colour, 12);
            auto* boxRow = new QHBoxLayout(box);
            boxRow->setContentsMargins(16, 12, 16, 12);
            // The snippet's line breaks would start new paragraphs: it is shown as one line.
            QString shown = match.snippet;
            shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // The search marks the occurrence with "**", so the snippet goes through a markdown
            // widget, which turns the marks into emphasis.
            auto* snippet = new MarkdownText(MarkdownText::Params {
                .text = shown,
                .style = KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)),
            });
            snippet->setObjectName(QStringLiteral("learning_card_snippet"));
            // Lets the tap reach the box around the snippet instead of stopping at the text.
            snippet->setAttribute(Qt::WA_TransparentForMouseEvents);
            boxRow->addWidget(snippet);
            // The index is the step's place in the card, not in the match list. If only the third
            // step matches, the box opens index 2. A step has at most one match, so card id and
            // index together name the box uniquely.
            const int step = match.step;
            column->addWidget(new InkWellT(
                box, [this, card, step] { openCard(card, step); },
                QStringLiteral("learning_card_match_%1_%2").arg(card.id()).arg(step)));
        }
    }
    // Keeps a short list at the top of the scroll area.
    column->addStretch(1);
    return list;
}

void LearningCardsScreenMobileWeb::openCard(const LearningCard& card, int step)
{
    // account_ is an optional and is dereferenced below, so without one the tap does nothing.
    if (!account_)
        return;
    // A card opened from the results is always opened as to do, even when it is done.
    StepsWidget::open(this, services_, *account_, card, LearningCardStatus::ACTIVE, step);
}

} // namespace zentavo

#include "moc_learning_cards_screen_mobile_web.cpp"

#pragma once

#include "foundation/lang_enum.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/learning_card.h"
#include "model/learning_card_status.h"
#include "ui/learning_cards/learning_card_search.h"

#include <QList>
#include <QWidget>

#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zentavo {

class InputField;
class LearningCardWidget;
class NumberedOutlinedButtonNew;
struct LearningCardsServices;

// The learning-cards section of the parent's frame: every built-in card in two columns with
// the done ones marked, filtered by all, done or to do, and a search through the texts of all
// the cards' steps whose results open a card on the step that matched.
class LearningCardsScreenMobileWeb : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 2;

    explicit LearningCardsScreenMobileWeb(const LearningCardsServices& services, QWidget* parent = nullptr);
    ~LearningCardsScreenMobileWeb() override;

    const std::optional<Account>& account() const { return account_; }
    const std::optional<LearningCardStatus>& statusFilter() const { return filter_; }
    const QString& query() const { return query_; }
    const QList<LearningCardSearch::Result>& results() const { return results_; }
    // How many times the search ran, for those who check that a query in force is not re-run.
    int searches() const { return searches_; }
    // The card faces of the grid, in order; empty while searching.
    const QList<LearningCardWidget*>& gridCards() const { return gridCards_; }
    InputField* searchField() const { return field_; }
    QWidget* chips() const { return chips_; }
    QToolButton* clearButton() const { return clear_; }

    void setAccount(const std::optional<Account>& account);
    void setStatusFilter(std::optional<LearningCardStatus> filter);
    void onTextSearch(const QString& text);

private:
    void buildFrame();
    void refreshChips();
    void refreshBody();
    QWidget* buildGrid();
    QWidget* buildResults();
    void openCard(const LearningCard& card, int step);

    const LearningCardsServices& services_;
    std::optional<Account> account_;
    QList<LearningCard> done_;
    std::optional<LearningCardStatus> filter_;
    QString query_;
    QList<LearningCardSearch::Result> results_;
    std::optional<LearningCardSearch> search_;
    std::optional<LangEnum> searchLanguage_;
    int searches_ = 0;

    QVBoxLayout* column_ = nullptr;
    QWidget* spinner_ = nullptr;
    InputField* field_ = nullptr;
    QToolButton* clear_ = nullptr;
    QWidget* chips_ = nullptr;
    QList<NumberedOutlinedButtonNew*> chipButtons_;
    QScrollArea* body_ = nullptr;
    QList<LearningCardWidget*> gridCards_;

    ValueStreamController<Account>::Handle accountListener_;
};

} // namespace zentavo

#pragma once

#include "foundation/lang_enum.h"
#include "foundation/localisation_new.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct LocalisationServices;
template <class T> class AdvancedTableWidget;

// The staff's editor of the program's texts: one language's entries live in a table (a new
// table for each language chosen), each opened in the edit dialog across all eight languages,
// copied into a new entry, exported as CSV for the chosen languages or imported from a file of
// the export's layout.
class LocalisationView : public BaseState {
    Q_OBJECT

public:
    static constexpr int valueCut = 200;

    explicit LocalisationView(const LocalisationServices& services, QWidget* parent = nullptr);
    ~LocalisationView() override;

    LangEnum shownLanguage() const { return language_; }
    void setShownLanguage(LangEnum language);
    bool isUploading() const { return uploading_; }
    AdvancedTableWidget<LocalisationNew>* table() const;
    // Whether the add button is offered: not in production or staging builds.
    static bool offersAdd();

    // The header buttons' actions.
    QCoro::Task<void> onClickDownload();
    QCoro::Task<void> onClickUpload();
    // The edit dialog: an entry, or a new one with keys prefilled.
    QCoro::Task<void> openEditDialog(std::optional<LocalisationNew> entry,
        std::optional<QString> pageKey = std::nullopt, std::optional<QString> textKey = std::nullopt);

    // The export of the languages, in their order, as the file's bytes (header first).
    QCoro::Task<Outcome<QByteArray>> exportCsv(QList<LangEnum> languages);

Q_SIGNALS:
    // An export, import or dialog of the screen ended.
    void finished();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawTable();
    QList<QWidget*> row(const LocalisationNew& entry, QWidget* parent);
    QWidget* pageCell(const LocalisationNew& entry, QWidget* parent);
    QWidget* textCell(const LocalisationNew& entry, QWidget* parent);
    QWidget* valueCell(const LocalisationNew& entry, QWidget* parent);
    QWidget* headerLeading(QWidget* parent);
    QWidget* headerActions(QWidget* parent);

    const LocalisationServices& s_;
    LangEnum language_;
    bool uploading_ = false;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* tableHolder_ = nullptr;
    QPointer<QWidget> table_;
};

} // namespace zentavo

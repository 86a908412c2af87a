#pragma once

#include "foundation/lang_enum.h"
#include "foundation/localisation_new.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QPointer>

#include <optional>
#include <utility>

class QStackedLayout;

namespace zentavo {

struct LocalisationServices;
class FormContainer;
class TextEditingController;
class ZtIconButton;

// Edits one text in all eight languages at once: its page and text keys, the translators'
// comment (kept on the English document) and a value per language, each but English with a
// machine-translation button while English has a text. An existing entry is read from the
// eight collections first; a language without a document starts with the program's own text. Saving merges
// the eight entries and, when a key changed the id, deletes the old id from all eight; each step is awaited,
// and a failure keeps the dialog open with what was typed. Closes with true after a save or a delete, false
// on cancel.
class LocalisationEditDialog : public BaseState {
    Q_OBJECT

public:
    struct Prefill {
        std::optional<QString> pageKey;
        std::optional<QString> textKey;
    };

    // `entry`: the one to edit, as listed in one language's table; none for a new entry,
    // whose keys may come prefilled.
    LocalisationEditDialog(const LocalisationServices& services, std::optional<LocalisationNew> entry,
        Prefill prefill = {}, QWidget* parent = nullptr);
    ~LocalisationEditDialog() override;

    bool isNew() const { return !entry_; }
    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    // Whether the eight documents could be read (always true for a new entry).
    bool isLoaded() const { return loaded_; }
    // Whether one of the eight documents exists (a text only the program has: none).
    bool isStored() const { return stored_; }
    QString pageKey() const;
    QString textKey() const;
    QString comment() const;
    QString value(LangEnum language) const;
    // Whether the language's translate button shows now.
    bool offersTranslation(LangEnum language) const;

    QCoro::Task<void> saveLocalisation();
    QCoro::Task<void> deleteLocalisation();
    QCoro::Task<void> translate(LangEnum language);

Q_SIGNALS:
    // The dialog is closing: true after a save or a delete, false on cancel.
    void done(bool changed);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawEditor();
    QWidget* drawValues();
    void refreshTranslateButtons();
    void close(bool changed);
    void failed(const QString& message);

    const LocalisationServices& s_;
    std::optional<LocalisationNew> entry_;
    TextEditingController* pageKey_ = nullptr;
    TextEditingController* textKey_ = nullptr;
    TextEditingController* comment_ = nullptr;
    QHash<LangEnum, TextEditingController*> values_;
    QHash<LangEnum, QPointer<ZtIconButton>> translateButtons_;
    bool loading_ = true;
    bool loaded_ = false;
    // Whether any language's document of the entry exists.
    bool stored_ = false;
    bool saving_ = false;
    std::optional<std::pair<bool, bool>> builtFor_;

    QStackedLayout* pages_ = nullptr;
    QPointer<QWidget> editor_;
    QPointer<FormContainer> form_;
    QWidget* savingPage_ = nullptr;
};

} // namespace zentavo

#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "widgets/state/base_state.h"

#include <QStringList>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class BasicDialogHeadless;
class InputField;
class ScreenFrame;
class SwitchTextField;
struct SuperAdminServices;
template <class T> class TagsSuggest;

// Staff's editor of a family: its surname (each change proposing "<surname> family" as its
// name), its name, the sandbox flag and its tags, offered from every family's tags. Saving
// waits for the account's update: it closes only once the update succeeded, and a failure is
// told in an error toast with the form kept as typed. The account shown is the one given.
class AccountDialog : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("app_constants");
    static inline const QString familySuffix = QStringLiteral(" family");

    AccountDialog(const SuperAdminServices& services, Account account, QWidget* parent = nullptr);
    ~AccountDialog() override;

    // The name a surname proposes.
    static QString nameFor(const QString& surname);
    // The surname the editor starts with: the stored one, else, for a family that has none
    // (a sign-up stores only the name), the name without a trailing " family".
    static QString surnameOf(const Account& account);
    // A tag as shown: "#" and the tag in upper case.
    static QString tagLabel(const QString& tag);

    bool showsForm() const { return frame_ != nullptr; }
    // Every tag of every family, once read; none until then (and for a failed read).
    const std::optional<QStringList>& suggestions() const { return suggestions_; }
    const QStringList& tags() const { return tags_; }
    bool isSandBox() const { return sandBox_; }
    InputField* surnameField() const { return surname_; }
    InputField* nameField() const { return name_; }
    SwitchTextField* sandBoxField() const { return sandBoxField_; }
    TagsSuggest<QString>* tagsField() const { return tagsField_; }
    BasicDialogHeadless* frame() const { return frame_; }

Q_SIGNALS:
    // The update was written; the dialog closes.
    void saved();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    QCoro::Task<Outcome<void>> save();

    const SuperAdminServices& s_;
    const Account account_;
    QStringList tags_;
    bool sandBox_ = false;
    std::optional<QStringList> suggestions_;
    QVBoxLayout* column_ = nullptr;
    ScreenFrame* states_ = nullptr;
    BasicDialogHeadless* frame_ = nullptr;
    InputField* surname_ = nullptr;
    InputField* name_ = nullptr;
    SwitchTextField* sandBoxField_ = nullptr;
    TagsSuggest<QString>* tagsField_ = nullptr;
};

} // namespace zentavo

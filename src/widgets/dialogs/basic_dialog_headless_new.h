#pragma once

#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/dialog_right_action.h"
#include "widgets/state/async_action.h"

#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

class ProgressButton;

// The newer dialog frame: an optional title row with close button, the content (limited like
// BasicDialogHead's) and a bar. An accepted save press keeps the save button busy; it is freed
// again only when the save fails.
class BasicDialogHeadlessNew : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> title {};
        QWidget* child = nullptr;
        AsyncAction onSave {};
        // Given the dialog; without it cancel closes the dialog with no result.
        std::function<void(QWidget* dialog)> onCancel {};
        std::function<bool()> validation {};
        std::optional<QString> saveText {};
        ButtonStylePair saveButtonStyle = ButtonStyles::PRIMARY();
        std::optional<QString> cancelText {};
        bool showCancel = false;
        QList<DialogRightAction> rightActions {};
        std::optional<QMargins> dialogPadding {};
    };

    explicit BasicDialogHeadlessNew(Params params, QWidget* parent = nullptr);

    bool isSaving() const { return saving_; }
    ProgressButton* saveButton() const { return save_; }
    ProgressButton* cancelButton() const { return cancel_; }
    QWidget* contentBox() const { return contentBox_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pressSave();
    bool hasBar() const { return params_.onCancel || params_.onSave; }

    Params params_;
    QWidget* contentBox_ = nullptr;
    ProgressButton* save_ = nullptr;
    ProgressButton* cancel_ = nullptr;
    bool saving_ = false;
};

} // namespace zentavo

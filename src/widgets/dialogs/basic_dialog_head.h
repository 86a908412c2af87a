#pragma once

#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/dialog_right_action.h"
#include "widgets/state/async_action.h"
#include "widgets/theme/app_style_enum.h"

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace zentavo {

class ProgressButton;

// The full dialog frame: title row with close button and optional right-side actions, the
// content (at most 57 % of the screen height above a bar, 70 % without one; not scrolled by
// the frame) and a bar with cancel and save. The frame never closes itself after a save; its
// save button is enabled while `validation` passes, rechecked at each rerender().
class BasicDialogHead : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QWidget* child = nullptr;
        AsyncAction onSave {};
        std::function<void()> onCancel {};
        std::function<bool()> validation {};
        std::optional<QString> saveText {};
        std::optional<QString> cancelText {};
        std::optional<std::pair<QString, ButtonStylePair>> submitButton {};
        std::optional<QString> id {};
        std::optional<QMargins> contentPadding {};
        QColor backgroundColor = Qt::white;
        AppStyleEnum appStyle = AppStyleEnum::CHILD_STYLE;
        QList<DialogRightAction> rightActions {};
        QWidget* bottomBar = nullptr;
    };

    explicit BasicDialogHead(Params params, QWidget* parent = nullptr);

    // Rechecks `validation` and enables or disables save.
    void rerender();
    ProgressButton* saveButton() const { return save_; }
    ProgressButton* cancelButton() const { return cancel_; }
    QWidget* contentBox() const { return contentBox_; }
    bool hasBar() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<Outcome<void>> validatedSave();
    bool hasSaveAction() const { return static_cast<bool>(params_.onSave); }

    Params params_;
    QWidget* contentBox_ = nullptr;
    ProgressButton* save_ = nullptr;
    ProgressButton* cancel_ = nullptr;
};

} // namespace zentavo

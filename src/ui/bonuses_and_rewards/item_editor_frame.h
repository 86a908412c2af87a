#pragma once

#include "widgets/state/async_action.h"

#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace zentavo {

class ProgressButton;
class ZtIconButton;

// The frame the bonus and reward editors share: a title with, while an item is edited, a red
// delete icon ("tid_delete") and a close icon; a divider; the editor's body scrolling within
// 0.57 of the window's height; a footer of cancel and save. Save runs the editor's action,
// which closes the editor itself once its write succeeded.
class ItemEditorFrame : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        // The close icon's test id ("bonus_dialog_close", "reward_dialog_close").
        QString closeId {};
        // Offered only while an item is edited.
        std::function<void()> onDelete {};
        // The close icon and cancel.
        std::function<void()> onClose {};
        AsyncAction onSave {};
    };

    // `body` is taken over.
    ItemEditorFrame(Params params, QWidget* body, QWidget* parent = nullptr);

    ZtIconButton* deleteButton() const { return delete_; }
    ProgressButton* saveButton() const { return save_; }
    ProgressButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void capBody();

    QScrollArea* scroll_ = nullptr;
    ZtIconButton* delete_ = nullptr;
    ProgressButton* save_ = nullptr;
    ProgressButton* cancel_ = nullptr;
};

} // namespace zentavo

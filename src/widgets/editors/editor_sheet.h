#pragma once

#include "widgets/state/async_action.h"

#include <QString>
#include <QWidget>

namespace zentavo {

class ProgressButton;

// The sheet frame of the picture and symbol editors: a title row with a close icon and a
// divider, the editor's content scrolling with a side inset, and a footer with Cancel and the
// confirming button. Confirming runs the editor's action and closes the sheet only when it
// succeeded; a failure leaves the sheet open with an error toast. Cancel and the close icon
// close it without a word to the caller.
class EditorSheet : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        // The close icon's test id.
        QString closeId {};
        // The confirming button's text ("global", "save" or "apply").
        QString confirmKey {};
        int sideInset = 24;
        int footerPadding = 24;
        // The title scrolls with the content instead of staying above it.
        bool titleScrolls = false;
        AsyncAction onConfirm {};
    };

    // `content` is taken over.
    EditorSheet(Params params, QWidget* content, QWidget* parent = nullptr);

    ProgressButton* confirmButton() const { return confirm_; }
    // As wide as a sheet may be and as high as the editor wants; the sheet caps the height.
    QSize sizeHint() const override;
    ProgressButton* cancelButton() const { return cancel_; }

    // Runs the editor's action: the sheet closes when it succeeded, else says why.
    void confirmed(const Outcome<void>& outcome);

private:
    QWidget* content_;
    QWidget* title_ = nullptr;
    QWidget* footer_ = nullptr;
    ProgressButton* confirm_ = nullptr;
    ProgressButton* cancel_ = nullptr;
};

} // namespace zentavo

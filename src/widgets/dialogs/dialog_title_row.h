#pragma once

#include "widgets/dialogs/dialog_right_action.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

// The title row of the dialog frames: the title taking the free width, the right-side
// actions, the close button ("tid_close", closes the dialog with no result) and a divider.
class DialogTitleRow : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QList<DialogRightAction> rightActions {};
        // The full head's rules: view actions, download and upload colours, tap-to-show tooltips.
        bool fullHead = false;
        bool showClose = true;
        // The coloured title bar look.
        bool barLook = false;
    };

    explicit DialogTitleRow(Params params, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_;
};

} // namespace zentavo

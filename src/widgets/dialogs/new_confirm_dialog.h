#pragma once

#include "widgets/dialogs/dialog_countdown.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

namespace zentavo {

class TextButtonT;

// A yes/no alert whose answer goes to onResult only; the dialog closes after onResult is done.
// A tap outside or Escape closes it and calls nothing.
class NewConfirmDialog : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::function<QCoro::Task<void>(bool)> onResult {};
        QString title {};
        QString message {};
        int seconds = 0;
    };

    explicit NewConfirmDialog(Params params, QWidget* parent = nullptr);

    // Opens the dialog and returns at once.
    void showConfirmDialog(QWidget* context);

    TextButtonT* yesButton() const { return yes_; }
    TextButtonT* noButton() const { return no_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rerender();
    void answer(bool value);

    Params params_;
    TextButtonT* yes_;
    TextButtonT* no_;
    DialogCountdown countdown_;
    bool started_ = false;
    bool answering_ = false;
};

} // namespace zentavo

#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace zentavo {

// Lets a tap on a row's text open the row. A selectable label or a markdown view keeps the
// clicks it gets (for selecting, for its links), so the row under it never hears of them; the
// relay runs the row's action after a click that moved no further than a drag starts, selected
// nothing and hit no link.
class LocalisationTapRelay : public QObject {
    Q_OBJECT

public:
    // Watches `target` (a markdown view's viewport for its text) for as long as it lives.
    static void attach(QWidget* target, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LocalisationTapRelay(QWidget* target, std::function<void()> action);

    std::function<void()> action_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

} // namespace zentavo

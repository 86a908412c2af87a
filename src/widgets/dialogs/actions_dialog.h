#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <utility>

namespace zentavo {

// A title and one button per named action, then "Close". A press closes the dialog first and
// then runs the action; a tap outside closes it too.
class ActionsDialog : public QWidget {
    Q_OBJECT

public:
    using Action = std::pair<QString, std::function<void()>>;

    ActionsDialog(const QString& title, QList<Action> actions, QWidget* parent = nullptr);

    // Opens the dialog and returns at once.
    void showConfirmDialog(QWidget* context);
};

} // namespace zentavo

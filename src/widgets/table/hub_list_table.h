#pragma once

#include "foundation/stream.h"
#include "foundation/value_stream_controller.h"
#include "widgets/table/cell_widget.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

class ProgressButton;

// What the family's list sections (the users, the modes) set up alike around their table:
// rows straight from one of the hub's lists, an add button among the header actions, and the
// white panel the table lies in.
class HubListTable {
public:
    // The table's source: the hub's list as it stands, then each list it publishes; a cleared
    // list is no list. The table's filters do not reach the hub.
    template <class T>
    static std::function<std::optional<Stream<QList<T>>>(const QList<TableFilter>&)> rows(
        ValueStreamController<QList<T>>& list)
    {
        ValueStreamController<QList<T>>* controller = &list;
        return [controller](const QList<TableFilter>&) -> std::optional<Stream<QList<T>>> {
            const Stream<std::optional<QList<T>>> source = controller->asStream();
            return Stream<QList<T>>([source](typename Stream<QList<T>>::Listener listener) {
                return source.listen(typename Stream<std::optional<QList<T>>>::Listener {
                    .onData =
                        [listener](const std::optional<QList<T>>& items) {
                            if (items)
                                listener.data(*items);
                        },
                    .onError = listener.onError,
                    .onDone = listener.onDone,
                });
            });
        };
    }

    struct AddButton {
        QString id;
        QString text;
        int width = 200;
        // Runs while the button spins; not once `owner` has gone.
        std::function<QCoro::Task<void>()> add;
    };
    // The outlined add button of the header actions.
    static ProgressButton* addButton(const QObject* owner, AddButton params, QWidget* parent);

    // Lays `table` into a white rounded panel named `panelName` (with the kit's border when
    // `bordered`) that fills `screen`, both with the kit's screen margins.
    static void placeInPanel(QWidget* screen, QWidget* table, const QString& panelName, bool bordered);
};

} // namespace zentavo

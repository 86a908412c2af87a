#pragma once

#include "foundation/range.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/app_heartbeat_metric.h"
#include "model/avatar.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

class ScreenFrame;

class HeartbeatChartPlot;
template <class T> class InputDropdownField;
struct DevicesServices;

// What one device reported minute by minute over a recent range: its heartbeats, each minute's
// newest, drawn at the height of its state code. The two devices kinds read the codes
// differently (GeneralHeartbeatChart, ZentavoBoxHeartbeatChart); everything else is shared here.
class HeartbeatChart : public QWidget {
    Q_OBJECT

public:
    enum class Variant { general, box };

    ~HeartbeatChart() override;

    static QColor dotColour(Variant variant, int code);
    // The status template of a code (page "device_heartbeat_dialog").
    static QString statusKey(Variant variant, int code);

    Variant variant() const { return variant_; }
    Range range() const { return range_; }
    bool isLoading() const { return loading_ || !slots_; }
    const QList<AppHeartbeatMetric>& slotList() const;
    QString selectionLine() const { return selection_; }
    HeartbeatChartPlot* plot() const { return plot_; }
    // The status text of one slot: the current account's and child's names, or "unknown".
    QString getStatus(const AppHeartbeatMetric& slot) const;
    // The slot's local time in the program's friendly form.
    static QString slotTime(const AppHeartbeatMetric& slot);

    void setRange(Range range);
    // A delivered list of the device's heartbeats, newest first.
    void setList(const QList<AppHeartbeatMetric>& newestFirst);
    // Leaves the hub and the heartbeat query; nothing re-renders afterwards.
    void close();

protected:
    HeartbeatChart(Variant variant, const DevicesServices& services, QString deviceId, QWidget* parent);

private:
    void touched(int index);
    void render();

    Variant variant_;
    const DevicesServices& s_;
    QString deviceId_;
    Range range_ = Range::HOURS_6;
    bool loading_ = false;
    bool closed_ = false;
    std::optional<StreamSubscription> subscription_;
    std::optional<QList<AppHeartbeatMetric>> slots_;
    QString selection_;
    std::optional<Account> account_;
    QList<Avatar> avatars_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ScreenFrame* frame_ = nullptr;
    HeartbeatChartPlot* plot_ = nullptr;
    InputDropdownField<Range>* rangeField_ = nullptr;
    QLabel* selectionLabel_ = nullptr;
};

} // namespace zentavo

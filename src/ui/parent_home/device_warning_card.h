#pragma once

#include "foundation/document_map.h"
#include "foundation/value_stream_controller.h"
#include "model/device.h"

#include <QList>
#include <QWidget>

namespace zentavo {

class AttentionCard;
struct ParentHomeServices;

// The family of device warnings in the parent home's attention column: one card that lists the
// family's devices matching its rule, names the device when one matches, counts them
// otherwise, and opens the devices section on that device or filtered on the problem. The
// rule is evaluated on each delivery of the hub's device list, against the time of that
// moment; a delivery with the same matching devices (every field and the id) changes nothing.
// Nothing is shown while no device matches.
class DeviceWarningCard : public QWidget {
    Q_OBJECT

public:
    enum class Kind { unhealthy, offline, timezone };

    DeviceWarningCard(Kind kind, const ParentHomeServices& services, QWidget* parent = nullptr);
    ~DeviceWarningCard() override;

    Kind kind() const { return kind_; }
    const QList<Device>& listedDevices() const { return listed_; }
    // The card shown, or nullptr while nothing matches.
    AttentionCard* card() const { return card_; }
    // How many times the card was built, for those who check that nothing was rebuilt.
    int builds() const { return builds_; }

    // Whether `device` is listed by the kind's rule at `now`.
    static bool matches(Kind kind, const Device& device, const QDateTime& now);
    // The devices section's arguments for these listed devices (at least one).
    static DocumentMap navigationArguments(Kind kind, const QList<Device>& listed);
    // The title for these listed devices; `thisDeviceId` is the id of this PC.
    static QString titleText(
        Kind kind, const QList<Device>& listed, const std::optional<QString>& thisDeviceId);
    static QString actionText(Kind kind, qsizetype count);
    static QString titleId(Kind kind);

    void setListDevices(const QList<Device>& devices);

private:
    void rebuild();

    const ParentHomeServices& s_;
    Kind kind_;
    QList<Device> listed_;
    AttentionCard* card_ = nullptr;
    int builds_ = 0;
    ValueStreamController<QList<Device>>::Handle listener_;
};

} // namespace zentavo

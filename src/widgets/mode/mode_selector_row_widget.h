#pragma once

#include "model/mode_allowance.h"
#include "widgets/state/base_state.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace zentavo {

class TimeService;

// One mode as a selectable card of the mode pickers: the mode's symbol and name, "in use" or
// "selected", for a parent an edit link opening the mode view, the mode's details row and the
// time spent in the mode today. The whole card is one tap target; without `onTap` it is inert.
// Its owner rebuilds it when the data changes.
class ModeSelectorRowWidget : public BaseState {
    Q_OBJECT

public:
    struct Params {
        ModeAllowance modeAllowance;
        std::function<void()> onTap {};
        // The mode the child uses now.
        std::optional<QString> inUseModeId {};
        // The mode chosen in the surrounding picker.
        std::optional<QString> selectedModeId {};
        // (time left today, most time left today), whole seconds.
        std::pair<qint64, qint64> timeLeftToday {};
    };

    static constexpr QRgb hoverColour = 0x1A008CEA;
    static constexpr QRgb idleBorder = 0xFFE5E7EB;

    ModeSelectorRowWidget(Params params, const TimeService& timeService, GlobalDataHolder* holder = nullptr,
        QWidget* parent = nullptr);

    // A parent looking at a child who uses a mode now may edit the mode from here.
    bool isCtaAllowed() const { return isManager() && params_.inUseModeId.has_value(); }
    // The card's border: the mode's colour when it is the selected one.
    QColor borderColour() const;
    // Seconds spent in the mode today.
    qint64 usedSeconds() const;

protected:
    void build() override;

private:
    void rebuild();

    Params params_;
    const TimeService& timeService_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace zentavo

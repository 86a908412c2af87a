#pragma once

#include "model/activity.h"
#include "model/bonus.h"

#include <QFrame>

#include <functional>

namespace zentavo {

class CheckboxField;

// One bonus of the chooser's grid: its picture, name, tick and what it adds to the activity.
// A tap on the tile or on its tick runs `onTap`; the owner passes the new tick back through
// setChosen, which redraws only the tick and the border.
class BonusTile : public QFrame {
    Q_OBJECT

public:
    static constexpr int tileHeight = 124;
    static constexpr int pictureSize = 104;

    BonusTile(const Bonus& bonus, const Activity& activity, bool chosen, std::function<void()> onTap,
        QWidget* parent = nullptr);

    bool chosen() const { return chosen_; }
    void setChosen(bool chosen);
    CheckboxField* checkbox() const { return checkbox_; }
    QColor borderColour() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();

    std::function<void()> onTap_;
    CheckboxField* checkbox_ = nullptr;
    bool chosen_ = false;
};

} // namespace zentavo

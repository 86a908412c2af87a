#pragma once

#include "widgets/layout/rounded_box.h"

#include <QString>

#include <functional>

namespace zentavo {

// One weekday's allowance as a card: the day's name with an edit icon (and any action placed
// before it), the free time, the time tokens can buy beside the token glyph and, under a
// divider, the day's most time in grey. Amounts in hours and minutes ("—" for none).
class AllowanceDayCard : public RoundedBox {
    Q_OBJECT

public:
    // Test ids of the card, its edit icon and its three amounts.
    struct Ids {
        QString card;
        QString edit;
        QString free;
        QString token;
        QString max;
    };
    struct Params {
        QString title;
        qint64 limitSeconds = 0;
        qint64 maxSeconds = 0;
        Ids ids;
        std::function<void()> onEdit;
        // Before the edit icon; taken over. None: nothing there.
        QWidget* action = nullptr;
    };

    explicit AllowanceDayCard(Params params, QWidget* parent = nullptr);
};

} // namespace zentavo

/*
 * Lays out the PIN keys in a grid and turns their clicks into the keypad's own signals, so whoever
 * owns the keypad never deals with single keys. It holds no typed digits. The constructor builds
 * everything once; afterwards only the enabled states change, in two separate groups.
 */
#include "widgets/pin/pin_keypad.h"

#include "foundation/loc_key.h"
#include "widgets/pin/pin_key.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>

namespace zentavo {

namespace {

// The letters under each digit, as on a phone.
const QStringList& phoneLetters()
{
    // The index is the digit, so the two empty entries for 0 and 1 must stay to keep "A B C" at 2.
    static const QStringList letters { QString(), QString(), QStringLiteral("A B C"), QStringLiteral("D E F"),
        QStringLiteral("G H I"), QStringLiteral("J K L"), QStringLiteral("M N O"), QStringLiteral("P Q R S"),
        QStringLiteral("T U V"), QStringLiteral("W X Y Z") };
    return letters;
}

constexpr int keySpacing = 14;

} // namespace

PinKeypad::PinKeypad(bool withOkKey, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pin_keypad"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(keySpacing + 8);
    grid->setVerticalSpacing(keySpacing);
    // Keys are created without a parent; adding them to the grid makes the keypad their owner. The
    // click handler copies the digit, as it outlives this call.
    const auto addDigit = [&](int digit, int row, int column) {
        auto* key = new PinKey(QString::number(digit), digit == 0 ? QString() : phoneLetters().at(digit));
        TestableWrapper::wrapTestable(key, QStringLiteral("tid_pin_btn_") + QString::number(digit));
        connect(key, &QAbstractButton::clicked, this, [this, digit] { Q_EMIT digitPressed(digit); });
        grid->addWidget(key, row, column, Qt::AlignCenter);
        keys_.append(key);
    };
    // Counting from zero gives the place: 6 becomes 5, so row 1, column 2.
    for (int digit = 1; digit <= 9; ++digit)
        addDigit(digit, (digit - 1) / 3, (digit - 1) % 3);
    // Added before 0 so that the default Tab order, which follows insertion, matches the reading
    // order. The icon's colour is fixed at this moment.
    auto* backspace
        = new PinKey(KitIcons::icon(KitIcons::Kind::Backspace, baseTheme().colorScheme().onSurface, 26));
    TestableWrapper::wrapTestable(backspace, QStringLiteral("tid_pin_btn_backspace"));
    backspace->setAccessibleName(LocKey(QStringLiteral("global"), QStringLiteral("delete")).text());
    connect(backspace, &QAbstractButton::clicked, this, &PinKeypad::backspacePressed);
    grid->addWidget(backspace, 3, 0, Qt::AlignCenter);
    keys_.append(backspace);
    addDigit(0, 3, 1);
    if (withOkKey) {
        // Deliberately not put in keys_, so setKeysEnabled leaves it alone.
        ok_ = new PinKey(LocKey(QStringLiteral("global"), QStringLiteral("ok")).text().toUpper(), QString());
        TestableWrapper::wrapTestable(ok_, QStringLiteral("tid_pin_btn_ok"));
        connect(ok_, &QAbstractButton::clicked, this, &PinKeypad::okPressed);
        grid->addWidget(ok_, 3, 2, Qt::AlignCenter);
    } else {
        grid->addItem(new QSpacerItem(PinKey::diameter, PinKey::diameter), 3, 2);
    }
}

void PinKeypad::setKeysEnabled(bool enabled)
{
    for (PinKey* key : keys_)
        key->setEnabled(enabled);
}

void PinKeypad::setOkEnabled(bool enabled)
{
    // Without an OK key this does nothing, so callers need not know which form was built.
    if (ok_)
        ok_->setEnabled(enabled);
}

} // namespace zentavo

#include "moc_pin_keypad.cpp"

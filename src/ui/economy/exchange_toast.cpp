/*
 * Builds the success toast's row out of separate labels and can read the same row back as plain
 * text. body() tags the icon label with a bracketed word in a dynamic property, and textOf()
 * relies on that tag and on the labels being direct children in reading order. show() hands a new
 * row to the toast presenter.
 */
#include "ui/economy/exchange_toast.h"

#include "ui/economy/economy_pictures.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {

constexpr int toastIconSize = 18;
const char* const iconProperty = "exchangeIcon";

QLabel* toastPart(const QString& text)
{
    auto* label = new PlainLabel(text);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

} // namespace

// The row is returned without a parent, so the caller has to take it over.
QWidget* ExchangeToast::body(const QString& prefix, TransactionAction action, const QString& figure)
{
    auto* row = new QWidget;
    row->setObjectName(bodyName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(toastPart(prefix));
    // Only tokens turned into gems show a gem; the other actions show the piggy.
    const bool gems = action == TransactionAction::TOKENS_TO_GEMS;
    QLabel* icon = gems ? EconomyPictures::gem(toastIconSize) : EconomyPictures::piggy(toastIconSize);
    icon->setProperty(iconProperty, gems ? QStringLiteral("[gem]") : QStringLiteral("[piggy]"));
    layout->addWidget(icon);
    layout->addWidget(toastPart(figure + QStringLiteral("!")));
    layout->addStretch(1);
    return row;
}

void ExchangeToast::show(const QString& prefix, TransactionAction action, const QString& figure)
{
    ToastPresenter::showTopStyledToast(
        ToastPresenter::Options { .body = body(prefix, action, figure), .type = ToastType::SUCCESS });
}

QString ExchangeToast::textOf(const QWidget* body)
{
    QStringList parts;
    // Children are found in the order they were added, so the prefix "You got", GEMS_TO_MONEY and
    // the figure "$5" read "You got [piggy] $5!".
    for (const QLabel* label : body->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QVariant icon = label->property(iconProperty);
        parts.append(icon.isValid() ? icon.toString() : label->text());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace zentavo

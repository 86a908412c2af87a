#include "widgets/activity/activity_rewards.h"

#include "foundation/clock_source.h"
#include "widgets/image_u.h"
#include "widgets/theme.h"
#include "widgets/ui_extension.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {

const QString tokenPicture = QStringLiteral("assets/svgs/child_style/token.svg");
const QString gemPicture = QStringLiteral("assets/svgs/child_style/gem.svg");
constexpr QRgb greyText = 0xB3374151;
constexpr QRgb bonusGreen = 0xFF769700;
constexpr QRgb tokenPill = 0x33A7D600;
constexpr QRgb gemPill = 0x1A008CEA;
constexpr QRgb redPill = 0x1AF8290D;
const QString dash = QStringLiteral("\u2014");

QString rgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QLabel* amountLabel(const QString& text, const QColor& colour, int size, const QString& id)
{
    auto* label = new QLabel(text);
    label->setObjectName(id);
    QFont font = baseTheme().font(Theme::TextRole::titleMedium);
    font.setPixelSize(size);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(colour)));
    return label;
}

} // namespace

ActivityRewards::ActivityRewards(Activity activity, RewardSizeEnum size, bool greyWhenApproved,
    std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent)
    , activity_(std::move(activity))
    , size_(size)
    , greyWhenApproved_(greyWhenApproved)
    , now_(std::move(now))
{
    setObjectName(QStringLiteral("ActivityRewards"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    if (activity_.fields().consequencesNoRewards.value_or(false))
        noRewardsConsequenceUpdates();
    render();
}

QString ActivityRewards::name() const
{
    return activity_.instance().displayName();
}

bool ActivityRewards::isGrey() const
{
    return greyWhenApproved_ && activity_.status() == ActivityStatusEnum::approved;
}

void ActivityRewards::setActivity(const Activity& activity)
{
    if (activity == activity_)
        return;
    activity_ = activity;
    if (!activity_.fields().consequencesNoRewards.value_or(false)
        || activity_.status() == ActivityStatusEnum::approved)
        timer_.cancel();
    else
        noRewardsConsequenceUpdates();
    render();
}

void ActivityRewards::noRewardsConsequenceUpdates()
{
    timer_.cancel();
    noRewards_ = now_ && activity_.isConsequencesNoRewardsOverdue(now_());
    timer_ = ClockSource::periodic(noRewardsCheckMs, this, [this] {
        const bool struck = now_ && activity_.isConsequencesNoRewardsOverdue(now_());
        if (struck == noRewards_)
            return;
        noRewards_ = struck;
        render();
    });
}

void ActivityRewards::render()
{
    while (QLayoutItem* item = row_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool grey = isGrey();
    const int main = rewardMainSize(size_);
    const int bonus = rewardBonusSize(size_);
    const QColor greyColour = QColor::fromRgba(greyText);
    const bool unsaved = !activity_.id().has_value();
    const auto crossed = [this, grey, greyColour](QWidget* widget, const QColor& colour) {
        return UIExtension::wrapCrossed(widget, grey ? greyColour : colour, noRewards_);
    };
    const auto addAmount
        = [&](const QString& picture, double total, const QString& text, QRgb colour, const QString& kind) {
              const QColor shown = grey ? greyColour : QColor::fromRgba(colour);
              row_->addWidget(ImageU::asset(picture, ImageOptions { .height = main, .width = main }));
              row_->addSpacing(4);
              const QString amount = unsaved && total == 0 ? dash : text;
              row_->addWidget(
                  crossed(amountLabel(amount, shown, main, QStringLiteral("tid_%1_").arg(kind) + name()),
                      QColor::fromRgba(colour)));
          };
    const auto addBonus = [&](double extra, const QString& text, QRgb colour, QRgb pill,
                              const QString& kind) {
        const bool negative = extra < 0;
        const QColor shown = grey ? greyColour : QColor::fromRgba(negative ? bonusRed : colour);
        auto* label = amountLabel((negative ? QString() : QStringLiteral("+")) + text, shown, bonus,
            QStringLiteral("tid_%1_bonus_").arg(kind) + name());
        const QColor background
            = grey ? QColor(Qt::transparent) : QColor::fromRgba(negative ? redPill : pill);
        label->setStyleSheet(label->styleSheet()
            + QStringLiteral("background: %1; border-radius: 8px; padding: 2px 4px;").arg(rgba(background)));
        row_->addSpacing(1);
        row_->addWidget(crossed(label, QColor::fromRgba(negative ? bonusRed : colour)));
    };
    const std::optional<ActivityReward>& reward = activity_.reward();
    const double multiply = activity_.instance().multiply();
    addAmount(tokenPicture, reward ? reward->tokens() * multiply : 0, activity_.tokensAsString(), tokenGreen,
        QStringLiteral("tokens"));
    if (activity_.hasBonusTokens())
        addBonus(activity_.onlyExtraTokens(), activity_.bonusTokensAsString(), bonusGreen, tokenPill,
            QStringLiteral("tokens"));
    row_->addSpacing(8);
    addAmount(gemPicture, reward ? reward->gems() * multiply : 0, activity_.gemsAsString(), gemBlue,
        QStringLiteral("gems"));
    if (activity_.hasBonusGems())
        addBonus(activity_.onlyExtraGems(), activity_.bonusGemsAsString(), gemBlue, gemPill,
            QStringLiteral("gems"));
    row_->addStretch(1);
}

} // namespace zentavo

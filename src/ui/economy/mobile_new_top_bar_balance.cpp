/*
 * Shows one child's tokens, gems and pocket money in a painted pill, fed by two hub streams. The
 * avatar stream decides whether there is a pill at all, and the balance stream supplies its
 * figures. Both setters store their part in avatar_ or balance_ and end in build(), which rewrites
 * the labels and the size from the stored state. build() and the text getters use the three labels
 * without checking them, so the constructor makes the labels before it starts to listen.
 * paintEvent() draws the pill and its ring behind the row.
 */
#include "ui/economy/mobile_new_top_bar_balance.h"

#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "ui/economy/economy_pictures.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {

// Measures for one TopBarStyle, used by the constructor for the row and by paintEvent() for the
// pill. fillOpacity applies to the white background, and whiteIcons turns the figures white along
// with the icons.
struct Look {
    double fillOpacity;
    double radius;
    int iconSize;
    bool whiteIcons;
    int fontSize;
    int gap;
};

Look lookOf(TopBarStyle style)
{
    switch (style) {
    case TopBarStyle::PARENT:
        return Look {
            .fillOpacity = 0.1, .radius = 40, .iconSize = 14, .whiteIcons = true, .fontSize = 14, .gap = 4
        };
    case TopBarStyle::USER_DETAIL:
        return Look {
            .fillOpacity = 1, .radius = 40, .iconSize = 14, .whiteIcons = false, .fontSize = 14, .gap = 4
        };
    // Leaves the switch for the return below it, which also gives a result for a value outside the
    // enum.
    case TopBarStyle::DESKTOP_CHILD:
        break;
    }
    return Look {
        .fillOpacity = 1, .radius = 30, .iconSize = 28, .whiteIcons = false, .fontSize = 24, .gap = 8
    };
}

// Shared by the row's margins and paintEvent(), so a thicker ring also moves the figures inwards.
constexpr int ringWidth = 2;

} // namespace

MobileNewTopBarBalance::MobileNewTopBarBalance(
    SelectedDependenciesService& hub, QString avatarId, TopBarStyle style, QWidget* parent)
    : QWidget(parent)
    , hub_(hub)
    , avatarId_(std::move(avatarId))
    , style_(style)
{
    setObjectName(QStringLiteral("MobileNewTopBarBalance"));
    // A pill around its figures: it never stretches with its bar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const Look look = lookOf(style_);
    row_ = new QWidget(this);
    auto* row = new QHBoxLayout(row_);
    // With a gap of 4 the margins are 4 * 3 + 2 = 14 at the sides and 4 + 2 = 6 above and below;
    // with a gap of 8 they are 26 and 10.
    row->setContentsMargins(
        look.gap * 3 + ringWidth, look.gap + ringWidth, look.gap * 3 + ringWidth, look.gap + ringWidth);
    row->setSpacing(look.gap);
    // The colour passed in counts only for looks with coloured icons; otherwise the figure is
    // white like its icon.
    const auto figure = [&](QRgb colour) {
        auto* label = new PlainLabel(row_);
        KitTextStyle::boldFace(look.fontSize, KitPalette::color(look.whiteIcons ? KitPalette::white : colour))
            .applyTo(label);
        return label;
    };
    const std::optional<QColor> tint
        = look.whiteIcons ? std::optional<QColor>(KitPalette::color(KitPalette::white)) : std::nullopt;
    tokens_ = figure(KitPalette::green);
    gems_ = figure(KitPalette::brandBlue);
    money_ = figure(KitPalette::orange);
    row->addWidget(EconomyPictures::token(look.iconSize, tint));
    row->addWidget(tokens_);
    // Added to the row's normal spacing, so a figure stands closer to its own icon than to the
    // next pair.
    row->addSpacing(look.gap);
    row->addWidget(EconomyPictures::gem(look.iconSize, tint));
    row->addWidget(gems_);
    row->addSpacing(look.gap);
    row->addWidget(EconomyPictures::piggy(look.iconSize, tint));
    row->addWidget(money_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);

    HubStreams& streams = hub_.streams();
    avatarsListener_ = streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatar(avatars); });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            setAvatarsBalances(balances);
        });
    // Gives the labels their first texts and the widget its first size, even if neither stream has
    // a value yet.
    build();
}

MobileNewTopBarBalance::~MobileNewTopBarBalance()
{
    // The listeners capture this, so both are taken off the hub before the widget is gone.
    HubStreams& streams = hub_.streams();
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
}

void MobileNewTopBarBalance::setAvatarId(const QString& avatarId)
{
    if (avatarId == avatarId_)
        return;
    avatarId_ = avatarId;
    const HubStreams& streams = hub_.streams();
    // Both stored values belong to the former child, so both are looked up again. The first call
    // still builds with the old balance, and the second replaces it before anything can be
    // painted.
    setAvatar(streams.listOfAvatars.currentValue());
    setAvatarsBalances(streams.avatarsBalances.currentValue());
}

void MobileNewTopBarBalance::setAvatar(const std::optional<QList<Avatar>>& avatars)
{
    // Cleared first, so that a missing list, or one without this child, hides the pill instead of
    // keeping an earlier avatar.
    avatar_.reset();
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_) {
            avatar_ = avatar;
            break;
        }
    }
    build();
}

void MobileNewTopBarBalance::setAvatarsBalances(const std::optional<QHash<QString, ActivityReward>>& balances)
{
    // An unknown balance stays empty rather than becoming zero, and build() then shows blank
    // figures.
    balance_.reset();
    if (balances && balances->contains(avatarId_))
        balance_ = balances->value(avatarId_);
    build();
}

void MobileNewTopBarBalance::build()
{
    // The currency is read at each build: the header does not follow the account.
    const std::optional<Account>& account = hub_.streams().selectedAccount.currentValue();
    const CurrencyEnum currency = account ? account->currency() : CurrencyEnum::USD;
    // The object name carries the figure and so changes with it; a lookup has to use the current
    // text.
    const auto show = [](QLabel* label, const QString& prefix, const std::optional<QString>& text) {
        label->setText(text.value_or(QString()));
        label->setObjectName(prefix + text.value_or(QStringLiteral("null")));
    };
    show(tokens_, QStringLiteral("tid_balance_tokens_"),
        balance_ ? std::optional(FriendlyTokenGems::toFriendlyPoints(balance_->tokens())) : std::nullopt);
    show(gems_, QStringLiteral("tid_balance_gems_"),
        balance_ ? std::optional(FriendlyTokenGems::toFriendlyPoints(balance_->gems())) : std::nullopt);
    show(money_, QStringLiteral("tid_balance_money_"),
        balance_ ? std::optional(FriendlyTokenGems::toFriendlyMoneyPoints(balance_->poketMoney(), currency))
                 : std::nullopt);
    row_->setVisible(avatar_.has_value());
    if (avatar_) {
        // setFixedSize() below sets both the minimum and the maximum to zero, so both are released
        // here; otherwise the pill would stay at zero size once its child appears.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(0, 0);
    }
    // sizeHint() depends on avatar_ and the figures, so the surrounding layout has to ask for it
    // again.
    updateGeometry();
    update();
}

QString MobileNewTopBarBalance::tokensText() const
{
    return tokens_->text();
}

QString MobileNewTopBarBalance::gemsText() const
{
    return gems_->text();
}

QString MobileNewTopBarBalance::moneyText() const
{
    return money_->text();
}

QSize MobileNewTopBarBalance::sizeHint() const
{
    return avatar_ ? row_->sizeHint() : QSize(0, 0);
}

QSize MobileNewTopBarBalance::minimumSizeHint() const
{
    return avatar_ ? row_->minimumSizeHint() : QSize(0, 0);
}

void MobileNewTopBarBalance::paintEvent(QPaintEvent*)
{
    if (!avatar_)
        return;
    const Look look = lookOf(style_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path. Moving the box in by half the ring, 2 / 2.0 = 1 pixel, keeps
    // the whole ring inside the widget.
    const QRectF box
        = QRectF(rect()).adjusted(ringWidth / 2.0, ringWidth / 2.0, -ringWidth / 2.0, -ringWidth / 2.0);
    // Half the height is the largest useful radius: a box 28 high gets min(40, 14) = 14, which
    // makes fully round ends.
    const double radius = std::min(look.radius, box.height() / 2);
    QPainterPath pill;
    pill.addRoundedRect(box, radius, radius);
    painter.fillPath(pill, KitPalette::color(KitPalette::white, look.fillOpacity));
    painter.setPen(QPen(KitPalette::color(KitPalette::white, 0.3), ringWidth));
    painter.drawPath(pill);
}

} // namespace zentavo

#include "moc_mobile_new_top_bar_balance.cpp"

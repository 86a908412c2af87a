#include "widgets/cards/full_styled_card.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/cards/card_outlined_button.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/state/guarded_task.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int fullCardRadius = 24;
constexpr int fullCardSide = 16;

QLabel* fullCardLabel(const QString& text, const KitTextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

// A 12 px picture and a balance beside it.
QWidget* fullCardBalance(
    const char* icon, const QString& text, QRgb colour, const QString& id, QWidget* parent)
{
    auto* piece = new QWidget(parent);
    auto* row = new QHBoxLayout(piece);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(ImageU::asset(ImageFileName::getSVG(QString::fromLatin1(icon)),
                       ImageU::Options { .height = 12, .width = 12 }, piece),
        0, Qt::AlignVCenter);
    QLabel* label = fullCardLabel(text, KitTextStyle::boldFace(14, KitPalette::color(colour)), piece);
    label->setObjectName(id + text);
    row->addWidget(label, 0, Qt::AlignVCenter);
    return piece;
}

QWidget* fullCardMenuRow(const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new PlainLabel(text, row);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    layout->addWidget(title, 1);
    return row;
}

} // namespace

FullStyledCard::FullStyledCard(ParentHomeCardModel::Services services, ChildCardModel::Services childServices,
    QString avatarId, QWidget* parent)
    : QWidget(parent)
    , model_(new ParentHomeCardModel(services, avatarId, this))
    , childCard_(new ChildStyleCard(childServices, avatarId, false, this))
{
    setObjectName(QStringLiteral("full_styled_card_") + avatarId);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, fullCardSide);
    column->setSpacing(0);
    column->addWidget(childCard_);
    connect(model_, &ParentHomeCardModel::changed, this, &FullStyledCard::scheduleRender);
    render();
}

void FullStyledCard::scheduleRender()
{
    if (renderScheduled_)
        return;
    renderScheduled_ = true;
    QMetaObject::invokeMethod(this, &FullStyledCard::render, Qt::QueuedConnection);
}

void FullStyledCard::render()
{
    renderScheduled_ = false;
    ++renderCount_;
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (QWidget** part : { &header_, &counters_ }) {
        if (*part) {
            (*part)->hide();
            (*part)->deleteLater();
            *part = nullptr;
        }
    }
    menu_ = nullptr;
    // Nothing until the child is known.
    const bool shown = model_->avatar().has_value();
    childCard_->setVisible(shown);
    layout()->setContentsMargins(0, 0, 0, shown ? fullCardSide : 0);
    if (shown) {
        header_ = buildHeader(this);
        column->insertWidget(0, header_);
        counters_ = buildCounters(this);
        column->addWidget(counters_);
    }
    update();
}

QWidget* FullStyledCard::buildHeader(QWidget* parent)
{
    const Avatar& avatar = *model_->avatar();
    const QString name = avatar.name();
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(fullCardSide, fullCardSide, fullCardSide, 0);
    row->setSpacing(6);
    row->addWidget(new AvatarImageWidgetNew({ .avatar = avatar, .size = 48 }, header), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title
        = fullCardLabel(name, KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)), header);
    title->setObjectName(QStringLiteral("tid_avatar_name_") + name);
    texts->addWidget(title);
    const ParentHomeCardModel::Balances balances = model_->balances();
    auto* balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(4);
    balanceRow->addWidget(fullCardBalance("child_style/token.svg", balances.tokens, KitPalette::green,
        QStringLiteral("tid_balance_tokens_"), header));
    balanceRow->addWidget(fullCardBalance("child_style/gem.svg", balances.gems, KitPalette::brandBlue,
        QStringLiteral("tid_balance_gems_"), header));
    balanceRow->addWidget(fullCardBalance("child_style/piggy.svg", balances.money, KitPalette::orange,
        QStringLiteral("tid_balance_money_"), header));
    balanceRow->addStretch(1);
    texts->addLayout(balanceRow);
    row->addLayout(texts, 1);

    if (model_->showsLocation()) {
        const QColor pin = KitPalette::color(KitPalette::badgeBlue);
        row->addWidget(new ZtIconButton(
                           {
                               .icon = MaterialIconFont::icon(MaterialGlyph::locationOn, pin, 20),
                               .onPressed =
                                   [this] {
                                       ScreenOpeners::shared()
                                           .openAvatarHistoryMapView(this, model_->avatarId(), false)
                                           .then([] {});
                                   },
                               .iconSize = 20,
                               .id = QStringLiteral("tid_location_history_") + name,
                               .color = pin,
                           },
                           header),
            0, Qt::AlignVCenter);
    }

    QLabel* trigger
        = MaterialIconFont::label(MaterialGlyph::moreVert, KitPalette::color(KitPalette::darkText), 20);
    trigger->setObjectName(QStringLiteral("tid_avatar_setting_icon_") + name);
    trigger->setCursor(Qt::PointingHandCursor);
    trigger->setFixedSize(28, 28);
    trigger->setAlignment(Qt::AlignCenter);
    menu_ = new PopupMenuButton(
        {
            .trigger = trigger,
            .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("more_actions")).text(),
            .entries =
                [this] {
                    // Built on opening, from the rules in force now.
                    QList<PopupMenuEntry*> entries;
                    for (ParentHomeCardModel::MenuEntry entry : model_->menuEntries()) {
                        const QString key = ParentHomeCardModel::textKey(entry);
                        const QString page = QStringLiteral("app_constants");
                        entries.append(new PopupMenuItemT<ParentHomeCardModel::MenuEntry>(
                            page + QStringLiteral("::") + key, entry,
                            fullCardMenuRow(LocKey(page, key).text())));
                    }
                    return entries;
                },
            .onSelected =
                [this](PopupMenuEntry& chosen) {
                    choose(static_cast<PopupMenuItemT<ParentHomeCardModel::MenuEntry>&>(chosen).value());
                },
        },
        header);
    row->addWidget(menu_, 0, Qt::AlignVCenter);
    return header;
}

QWidget* FullStyledCard::buildCounters(QWidget* parent)
{
    const ParentHomeCardModel::Counters counts = model_->counters();
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("full_styled_card_counters"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(fullCardSide, 0, fullCardSide, 0);
    row->setSpacing(8);
    const QString page = QStringLiteral("activity_mobile_widget");
    const auto pill = [&](QRgb colour, QRgb text, qint64 count, const char* key) {
        row->addWidget(new CardOutlinedButton(KitPalette::color(colour), KitPalette::color(text), int(count),
            LocKey(page, QString::fromLatin1(key)).text(), strip));
    };
    pill(KitPalette::brandBlue, KitPalette::brandBlue, counts.toDo, "activities_todo_label");
    pill(KitPalette::pink, KitPalette::pink, counts.forApproval, "activities_for_approval_label");
    pill(KitPalette::green, KitPalette::darkGreen, counts.completed, "activities_completed_label");
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    return scroll;
}

void FullStyledCard::choose(ParentHomeCardModel::MenuEntry entry)
{
    if (!model_->avatar())
        return;
    const Avatar avatar = *model_->avatar();
    ScreenOpeners& openers = ScreenOpeners::shared();
    using Entry = ParentHomeCardModel::MenuEntry;
    switch (entry) {
    case Entry::blockUser:
        openers.openBlockUserDialog(this, avatar, std::nullopt).then([] {});
        break;
    case Entry::accessPass:
        openers.openAccessPassUserDialog(this, avatar, std::nullopt).then([] {});
        break;
    case Entry::editAccessPass:
        openers.openAccessPassUserDialog(this, avatar, model_->passRule()).then([] {});
        break;
    case Entry::editBlock:
        openers.openBlockUserDialog(this, avatar, model_->blockRule()).then([] {});
        break;
    case Entry::settings:
        openers
            .openMobileAvatarSettingsView(
                this, MobileAvatarSettingsArgs { .index = 0, .avatarId = avatar.id() })
            .then([] {});
        break;
    case Entry::unblockUser:
        if (const std::optional<ModeRule> rule = model_->blockRule())
            removeRule(entry, *rule);
        break;
    case Entry::revokeAccessPass:
        if (const std::optional<ModeRule> rule = model_->passRule())
            removeRule(entry, *rule);
        break;
    }
}

void FullStyledCard::removeRule(ParentHomeCardModel::MenuEntry entry, ModeRule rule)
{
    const bool unblock = entry == ParentHomeCardModel::MenuEntry::unblockUser;
    const QString name = model_->avatar() ? model_->avatar()->name() : QString();
    awaitFor<Outcome<void>>(
        this, QStringLiteral("FullStyledCard"),
        [this, unblock, rule] {
            return unblock ? model_->unblockUser(rule) : model_->revokeAccessPass(rule);
        },
        [unblock, name](Outcome<void> outcome) {
            if (!outcome.ok()) {
                ToastPresenter::showTopStyledToast(
                    { .text = outcome.error().message(), .type = ToastType::ERROR });
                return;
            }
            const LocKey key = unblock
                ? LocKey(QStringLiteral("block_user_dialog"), QStringLiteral("successfully_unblocked_msg"))
                : LocKey(QStringLiteral("access_pass_user_dialog"),
                    QStringLiteral("successfully_revoked_msg_new"));
            ToastPresenter::showTopStyledToast(
                { .text = StringExtensions::inject(key.text(), name), .type = ToastType::SUCCESS });
        });
}

void FullStyledCard::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void FullStyledCard::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void FullStyledCard::paintEvent(QPaintEvent*)
{
    if (!model_->avatar())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(KitPalette::color(KitPalette::border), 1));
    p.setBrush(KitPalette::color(KitPalette::white));
    p.drawRoundedRect(box, fullCardRadius, fullCardRadius);
    if (hovered_) {
        // The parent home's hover shows through the card.
        p.setPen(Qt::NoPen);
        p.setBrush(KitPalette::color(KitPalette::brandBlue, 0.04));
        p.drawRoundedRect(box, fullCardRadius, fullCardRadius);
    }
}

} // namespace zentavo

#include "moc_full_styled_card.cpp"

/*
 * Draws the wizard's list of children and keeps it matched to an onboarding record. The view
 * passes each edited record to sync(), which uses the child ids in cards_ to tell which cards to
 * drop, create or move. Edits travel the other way: a card's signals are forwarded with the
 * child's id, the view changes its record, and that record comes back through sync().
 */
#include "ui/onboarding/onboarding_kids_page.h"

#include "ui/onboarding/onboarding_child_card.h"
#include "ui/onboarding/onboarding_texts.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int cardGap = 16;
}

OnboardingKidsPage::OnboardingKidsPage(const OnboardingEntity& record, QWidget* parent)
    : QWidget(parent)
{
    using namespace OnboardingTexts;
    setObjectName(QStringLiteral("OnboardingKidsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(title(text("manage_children_step_title")));
    column->addWidget(subtitle(text("manage_children_step_subtitle")));
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = testId("add_child_btn"),
        .onPressed = [this] { Q_EMIT addChildRequested(); },
        .styles = ButtonStyles::PRIMARY_WHITE_OUTLINED(),
        .text = text("add_child_btn"),
        .icon = QIcon(MaterialIconFont::pixmap(MaterialGlyph::add, QColor(Qt::white), 22)),
    }));
    noKids_ = subtitle(text("no_kids_label"));
    noKids_->setObjectName(QStringLiteral("tid_no_kids_label"));
    column->addWidget(noKids_);
    list_ = new QVBoxLayout;
    list_->setSpacing(cardGap);
    column->addLayout(list_);
    column->addStretch(1);
    sync(record);
}

// Walks the layout and not cards_, because a QHash has no dependable order and callers get the
// cards as shown, top to bottom.
QList<OnboardingChildCard*> OnboardingKidsPage::cards() const
{
    QList<OnboardingChildCard*> shown;
    for (int i = 0; i < list_->count(); ++i) {
        if (auto* card = qobject_cast<OnboardingChildCard*>(list_->itemAt(i)->widget()))
            shown.append(card);
    }
    return shown;
}

void OnboardingKidsPage::sync(const OnboardingEntity& record)
{
    const QList<OnboardingChildEntity>& children = record.children();
    QSet<QString> kept;
    for (const OnboardingChildEntity& child : children)
        kept.insert(child.id());
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        list_->removeWidget(it.value());
        // The removal usually starts in this card's own removeRequested signal, so deleting it
        // here at once would destroy the sender while it is still emitting.
        it.value()->deleteLater();
        it = cards_.erase(it);
    }
    for (int index = 0; index < children.size(); ++index) {
        const OnboardingChildEntity& child = children.at(index);
        OnboardingChildCard* card = cards_.value(child.id());
        if (!card) {
            card = new OnboardingChildCard(child, index);
            connect(card, &OnboardingChildCard::nameChanged, this, &OnboardingKidsPage::nameChanged);
            connect(card, &OnboardingChildCard::ageChanged, this, &OnboardingKidsPage::ageChanged);
            connect(card, &OnboardingChildCard::freeTimeChanged, this, &OnboardingKidsPage::freeTimeChanged);
            connect(
                card, &OnboardingChildCard::tokenTimeChanged, this, &OnboardingKidsPage::tokenTimeChanged);
            connect(card, &OnboardingChildCard::removeRequested, this, &OnboardingKidsPage::removeRequested);
            cards_.insert(child.id(), card);
        } else {
            // Taking the card out first makes the insert position exact. With cards [a, b] and
            // children [n, a, b], n goes in at 0, then a is lifted and put back at 1, and b at 2;
            // after each pass positions 0 to index are final.
            list_->removeWidget(card);
        }
        list_->insertWidget(index, card);
        card->update(child, index);
    }
    noKids_->setVisible(children.isEmpty());
}

} // namespace zentavo

#include "moc_onboarding_kids_page.cpp"

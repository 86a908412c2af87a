/*
 * Lays out a lock notice as a row: the icon, a column of texts and a column with two buttons. The
 * constructor builds it for the case where the child did not stop the session, with the reason
 * still blank. setReason() then sets the reason and switches the first button between two roles,
 * changing its label, its object name and the signal it sends. Both paths end in fitActions(),
 * which gives the buttons a common minimum width.
 */
#include "ui/child_dashboard/child_lock_notice.h"

#include "foundation/loc_key.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// Room added on each side of a button's label, so it counts twice in the width.
constexpr int actionPadding = 16;

QString noticeText(const char* key)
{
    return LocKey(ChildLockNotice::textPage, QString::fromLatin1(key)).text();
}

QString noticeKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

} // namespace

ChildLockNotice::ChildLockNotice(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("child_lock_notice"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const QColor red = KitPalette::color(KitPalette::red);
    auto* box = new RoundedBox(
        KitPalette::withAlpha(KitPalette::red, 0.06), KitPalette::withAlpha(KitPalette::red, 0.3), 16);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(MaterialIconFont::label(ActivityGlyph::lock, red, 40), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new PlainLabel(noticeText("title"));
    title->setObjectName(QStringLiteral("child_lock_notice_title"));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title);
    reason_ = new PlainLabel;
    reason_->setObjectName(QStringLiteral("child_lock_notice_reason"));
    reason_->setWordWrap(true);
    KitTextStyle::boldFace(14, red).applyTo(reason_);
    column->addWidget(reason_);
    auto* hint = new PlainLabel(noticeText("what_to_do"));
    hint->setObjectName(QStringLiteral("child_lock_notice_hint"));
    hint->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(hint);
    column->addWidget(hint);
    // The texts take the spare width, and the actions column keeps to the size it needs.
    row->addLayout(column, 1);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(8);
    start_ = new ProgressButton({ .id = noticeKeyId(textPage, "choose_mode"),
        .onPressed =
            [this] {
                // The flag is read at the time of the press, so setReason() can change what the
                // button does without connecting it again.
                if (stoppedByChild_)
                    Q_EMIT startClicked();
                else
                    Q_EMIT chooseModeClicked();
            },
        .styles = ButtonStyles::PRIMARY(),
        .text = noticeText("choose_mode") });
    actions->addWidget(start_);
    changeUser_ = new ProgressButton({ .id = noticeKeyId(textPage, "change_user"),
        .onPressed = [this] { Q_EMIT changeUserClicked(); },
        .styles = ButtonStyles::PRIMARY_OUTLINED(),
        .text = LocKey(QStringLiteral("global"), QStringLiteral("change_user")).text(),
        .icon = MaterialIconFont::icon(ActivityGlyph::swapHoriz, KitPalette::color(KitPalette::brandBlue)) });
    actions->addWidget(changeUser_);
    actions->addStretch(1);
    row->addLayout(actions);
    // Has to come after both buttons are made, since it reads the size of each.
    fitActions();
}

// The wider button decides: size hints of 120 and 150 give 150 + 2 * 16 = 182 for both. It is a
// minimum, so the layout may still make them wider.
void ChildLockNotice::fitActions()
{
    // The explanation wraps; the actions keep their labels whole, with room on both sides,
    // one width for both.
    const int width
        = std::max(start_->sizeHint().width(), changeUser_->sizeHint().width()) + 2 * actionPadding;
    start_->setMinimumWidth(width);
    changeUser_->setMinimumWidth(width);
}

// The child's own stop wins over any reason passed with it. Otherwise an empty reason falls back
// to the "no_session" text, and any other reason is shown word for word, without translation.
void ChildLockNotice::setReason(const QString& reason, bool stoppedByChild)
{
    stoppedByChild_ = stoppedByChild;
    reason_->setText(stoppedByChild ? noticeText("stopped_by_you")
            : reason.isEmpty()      ? noticeText("no_session")
                                    : reason);
    start_->setLabel(noticeText(stoppedByChild ? "start_again" : "choose_mode"));
    // The object name follows the label, so a lookup by id finds the button under the action it
    // performs now.
    start_->setObjectName(noticeKeyId(textPage, stoppedByChild ? "start_again" : "choose_mode"));
    // The new label may be longer or shorter than the old one, so the common width is worked out
    // again.
    fitActions();
}

QString ChildLockNotice::reasonText() const
{
    return reason_->text();
}

QString ChildLockNotice::startText() const
{
    // A button without a label gives an empty string.
    return start_->label() ? start_->label()->text() : QString();
}

} // namespace zentavo

#include "moc_child_lock_notice.cpp"

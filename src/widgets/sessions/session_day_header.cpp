/*
 * Shows a day's label at the left and its two time sums, each after its picture, at the right. The
 * constructor builds the row once with empty texts, and show fills it as often as needed, so a
 * header can be refilled in place. The getters read the texts back from the labels, which hold the
 * header's only state.
 */
#include "widgets/sessions/session_day_header.h"

#include "foundation/int_extensions.h"
#include "widgets/sessions/session_pictures.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>

namespace zentavo {

SessionDayHeader::SessionDayHeader(QWidget* parent)
    : QWidget(parent)
{
    // A plain QWidget paints no background of its own; with this flag Qt fills it with the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::captionTop));
    setPalette(ground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    label_ = new PlainLabel(this);
    label_->setObjectName(QStringLiteral("day_label"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label_);
    // The stretch of 1 takes the spare width and so pushes the sums to the right edge.
    row->addWidget(label_, 1);
    row->addWidget(SessionPictures::token(0, this));
    tokens_ = new PlainLabel(this);
    tokens_->setObjectName(QStringLiteral("day_tokens"));
    row->addWidget(tokens_);
    row->addSpacing(6);
    row->addWidget(SessionPictures::free(0, this));
    free_ = new PlainLabel(this);
    free_->setObjectName(QStringLiteral("day_free"));
    row->addWidget(free_);
}

void SessionDayHeader::show(const QString& label, qint64 tokenSeconds, qint64 freeSeconds)
{
    setObjectName(QStringLiteral("day_") + label);
    label_->setText(label);
    tokens_->setText(IntExtensions::formatSecondsToHm(tokenSeconds));
    free_->setText(IntExtensions::formatSecondsToHm(freeSeconds));
}

QString SessionDayHeader::label() const
{
    return label_->text();
}

QString SessionDayHeader::tokens() const
{
    return tokens_->text();
}

QString SessionDayHeader::free() const
{
    return free_->text();
}

} // namespace zentavo

#include "moc_session_day_header.cpp"

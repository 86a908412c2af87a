/*
 * A small tile whose button starts a coroutine that makes the speech engine if needed and has it
 * read the text. The engine is asked for once and then reused, and at most one failure is logged
 * for each tile, whether the engine was missing or the reading failed.
 */
#include "widgets/media/speeker.h"

#include "foundation/log_service.h"
#include "foundation/text_to_speech.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zentavo {

namespace {

constexpr char32_t speakerGlyph = 0xe050;
constexpr int speakerIconSize = 20;

} // namespace

Speeker::Speeker(QString text, QWidget* parent)
    : QWidget(parent)
    , text_(std::move(text))
{
    // The style sheet below selects by this name, so both must change together; the selector keeps
    // the border off the child button.
    setObjectName(QStringLiteral("tid_speeker"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#tid_speeker { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(KitPalette::color(KitPalette::white).name(), KitPalette::color(KitPalette::border).name()));
    setFixedSize(side, side);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The task returned by speak() is dropped on purpose, as the coroutine runs on without anyone
    // holding it.
    button_ = new ZtIconButton(ZtIconButton::Params {
        .icon
        = MaterialIconFont::icon(speakerGlyph, KitPalette::color(KitPalette::darkText), speakerIconSize),
        .onPressed = [this] { static_cast<void>(speak()); },
        .iconSize = speakerIconSize,
        .id = QStringLiteral("tid_speeker_button"),
        .padding = QMargins(6, 6, 6, 6),
    });
    button_->setObjectName(QStringLiteral("tid_speeker_button"));
    row->addWidget(button_, 0, Qt::AlignCenter);
}

Speeker::~Speeker()
{
    if (engine_)
        engine_->stop();
}

QCoro::Task<void> Speeker::speak()
{
    QPointer<Speeker> self(this);
    // A failed attempt is remembered, so later taps do not try to make the engine again.
    if (!engine_ && !tried_) {
        tried_ = true;
        engine_ = TextToSpeech::make();
    }
    if (!engine_) {
        if (!failureLogged_) {
            failureLogged_ = true;
            LogService::instance().warnN(QStringLiteral("Nothing is read aloud: no speech engine"));
        }
        co_return;
    }
    // The engine is kept by this task too, so that a button closed while speaking leaves it to
    // finish stopping.
    const std::shared_ptr<TextToSpeech> engine = engine_;
    const Outcome<void> spoken = co_await engine->speak(text_);
    // `self` has to be tested before the flag, as the tile may be gone once the reading ends.
    if (!spoken.ok() && self && !self->failureLogged_) {
        self->failureLogged_ = true;
        LogService::instance().warnN(QStringLiteral("Nothing is read aloud: ") + spoken.error().toString());
    }
}

} // namespace zentavo

#include "moc_speeker.cpp"

/*
 * Shows a picture or a looping video from one address, with shown() deciding at any moment what is
 * visible from the kind, the load results and the player. A picture is requested by the first
 * build after initialisation and answered through loaded(); a video is prepared in postInit(),
 * which waits as a coroutine. When either has ended, updState() is called, and build() swaps the
 * spinner, the video view and its overlay to match. Pictures, the error tile and the unknown text
 * are painted by the widget itself, so a tap on them is handled here, while taps on a video arrive
 * through the overlay.
 */
#include "widgets/media/media_widget.h"

#include "foundation/loc_key.h"
#include "widgets/images/image_painting.h"
#include "widgets/images/image_u.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/images/network_image_source.h"
#include "widgets/media/video_player.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

namespace {

const QString mediaPage = QStringLiteral("media_widget");
constexpr int controlSide = 40;
constexpr int controlMargin = 5;

// The layer over a playing video: the play or pause control (or the video marker), and the
// taps meant for the whole view.
class MediaVideoOverlay : public QWidget {
public:
    // The media widget is both the parent and the source of the geometry and play state, so the
    // overlay keeps no copy that could go stale. `toggle` is called unchecked and must be set;
    // `onTap` may be empty.
    MediaVideoOverlay(MediaWidget* media, std::function<void()> toggle, std::function<void()> onTap)
        : QWidget(media)
        , media_(media)
        , toggle_(std::move(toggle))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("media_video_overlay"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

    bool showControls = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue = QColor::fromRgba(KitPalette::darkBlue);
        if (showControls) {
            // controlRect() is in the media widget's coordinates; taking off the overlay's own
            // position turns it into the overlay's.
            const QRectF control = media_->controlRect().translated(-pos());
            MaterialIconFont::paint(p, control,
                media_->isPlaying() ? MaterialGlyph::pause : MaterialGlyph::playArrow, blue, controlSide);
        } else {
            // The marker is centred: in an overlay of 150 by 150 it starts at (150 - 40) / 2 = 55
            // and ends at 95.
            const QRectF marker(
                (width() - controlSide) / 2.0, (height() - controlSide) / 2.0, controlSide, controlSide);
            MaterialIconFont::paint(p, marker, MaterialGlyph::videocam, blue, controlSide);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base handler leaves the event ignored, so Qt offers it to the media widget as well.
        // That one does not act on taps while a video is shown, so onTap runs once.
        QWidget::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        const QPointF at = event->position() + pos();
        // The control is tested first and returns, so pressing play never counts as a tap on the
        // view. Without controls the marker is only a picture, and a tap on it goes to onTap like
        // one anywhere else.
        if (showControls && media_->controlRect().contains(at)) {
            toggle_();
            return;
        }
        if (onTap_)
            onTap_();
    }

private:
    MediaWidget* media_;
    std::function<void()> toggle_;
    std::function<void()> onTap_;
};

} // namespace

// kind_ is worked out from params_, so params_ has to stay declared before kind_ in the class:
// members are initialised in the order of declaration.
MediaWidget::MediaWidget(Params params, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , params_(std::move(params))
    , kind_(kindOf(params_.mediaFile))
{
    setObjectName(QStringLiteral("media_widget"));
    // With a width given both sides are fixed; without one the layout decides, and boxWidth()
    // follows the real width.
    if (params_.width)
        setFixedWidth(qCeil(*params_.width));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qCeil(params_.height));
}

// A widget that is not mounted skips dispose() and only releases its player. A second release is
// harmless, as VideoPlayer::release() returns at once when it has already run.
MediaWidget::~MediaWidget()
{
    // Marked gone before the player is released, so a preparation it ends builds nothing.
    if (isMounted())
        dispose();
    else if (player_)
        player_->release();
}

// A picture or video kind implies that the address is set, which is why postInit() and build()
// read it without a check.
MediaWidget::Kind MediaWidget::kindOf(const std::optional<QString>& mediaFile)
{
    if (!mediaFile)
        return Kind::unknown;
    if (ImageUploadUtils::isImageExtension(*mediaFile))
        return Kind::picture;
    if (ImageUploadUtils::isVideoExtension(*mediaFile))
        return Kind::video;
    return Kind::unknown;
}

// A failure is tested before a result, and until initialisation is over even an unknown file
// reports `starting`.
MediaWidget::Shown MediaWidget::shown() const
{
    if (!initialised())
        return Shown::starting;
    switch (kind_) {
    case Kind::picture:
        if (pictureFailed_)
            return Shown::loadError;
        return picture_ ? Shown::picture : Shown::pictureLoading;
    case Kind::video:
        if (hasLoadError_)
            return Shown::loadError;
        return player_ && player_->isReady() ? Shown::video : Shown::videoLoading;
    case Kind::unknown:
        break;
    }
    return Shown::unknown;
}

QString MediaWidget::unknownText() const
{
    return QStringLiteral("Unknown media format ") + params_.mediaFile.value_or(QString());
}

bool MediaWidget::isPlaying() const
{
    return player_ && player_->isPlaying();
}

double MediaWidget::boxWidth() const
{
    // The width may change with each layout, so callers ask again instead of keeping the value.
    return params_.width.value_or(width());
}

QRectF MediaWidget::mediaRect() const
{
    const double w = boxWidth();
    if (kind_ == Kind::video) {
        // The video's box is at most as high as it is wide; the video a square centred in it.
        const double h = qMin(params_.height, w);
        // As h is never above w, the side equals h. For 300 by 150 the square is 150 wide and
        // starts at x = 75; for 100 by 150 it is 100 wide and starts at 0.
        const double side = qMin(w, h);
        return QRectF((w - side) / 2, (h - side) / 2, side, side);
    }
    return QRectF(0, 0, w, params_.height);
}

QRectF MediaWidget::controlRect() const
{
    const double w = boxWidth();
    const double h = qMin(params_.height, w);
    // The control is placed from the corner of the whole box, not of the video square: for 300 by
    // 150 it starts at x = 255 and y = 105.
    return QRectF(w - controlMargin - controlSide, h - controlMargin - controlSide, controlSide, controlSide);
}

QSize MediaWidget::sizeHint() const
{
    // With no width given the hint is a square as wide as the height.
    return QSize(qCeil(params_.width.value_or(params_.height)), qCeil(params_.height));
}

QCoro::Task<void> MediaWidget::postInit()
{
    // A picture is loaded from build() instead, where the box size it is requested with is worked
    // out.
    if (kind_ != Kind::video)
        co_return;
    // The widget can be destroyed while the coroutine waits, so `self` is checked before any
    // member is touched again. The local `player` keeps the player alive for the same stretch.
    const QPointer<MediaWidget> self(this);
    const std::shared_ptr<VideoPlayer> player = VideoPlayer::make(QUrl(*params_.mediaFile));
    if (!player) {
        hasLoadError_ = true;
        co_return;
    }
    // Stored before the wait, so that dispose() can release a player that is still preparing.
    player_ = player;
    // The overlay reads the play state when it paints, so a repaint is enough to change its icon.
    connect(player.get(), &VideoPlayer::playingChanged, this, [this] {
        if (overlay_)
            overlay_->update();
    });
    QCoro::Task<Outcome<void>> preparing = player->prepare();
    const Outcome<void> prepared = co_await std::move(preparing);
    // Gone meanwhile: the view released the player when it went; nothing is rebuilt.
    if (!self || !self->isMounted())
        co_return;
    if (!prepared.ok()) {
        hasLoadError_ = true;
        updState();
        co_return;
    }
    player->setLooping(true);
    if (params_.autoPlay)
        player->play();
    updState();
}

void MediaWidget::dispose()
{
    // This must come first: release() resumes a waiting postInit() within the call, and that
    // coroutine checks isMounted() to decide whether to go on.
    BaseState::dispose();
    if (player_)
        player_->release();
}

void MediaWidget::loaded(int, const Outcome<QImage>& outcome)
{
    // A null image counts as a failure even when the outcome is ok, so picture_ holds a real image
    // whenever it is set. The load number is unused because build() makes a single request.
    if (outcome.ok() && !outcome.value().isNull())
        picture_ = outcome.value();
    else
        pictureFailed_ = true;
    updState();
}

void MediaWidget::build()
{
    const Shown now = shown();
    // The flag is set before the request, so later builds do not ask again. A resize does not
    // reload either; the image received is fitted into the new box when painted.
    if (kind_ == Kind::picture && initialised() && !pictureRequested_) {
        pictureRequested_ = true;
        if (NetworkImageSource* source = NetworkImageSource::shared()) {
            // The request is in device pixels: a box of 200 by 150 at a ratio of 2 asks for 400 by
            // 300.
            const double ratio = devicePixelRatioF();
            const QSize box(qRound(boxWidth() * ratio), qRound(params_.height * ratio));
            NetworkImageSource::loadFor<MediaWidget>(this, source, *params_.mediaFile, box, 0);
        } else {
            pictureFailed_ = true;
        }
    }
    // The picture state is read anew, because a missing source has just set pictureFailed_ and
    // `now` would still say it is loading.
    const bool spinning
        = now == Shown::starting || shown() == Shown::pictureLoading || now == Shown::videoLoading;
    if (spinning && !spinner_) {
        // Starting: the small blue spinner; loading a file: the picture spinner.
        const int side
            = now == Shown::starting ? 50 : qMin(80, qMax(1, qMin(int(boxWidth()), int(params_.height))));
        spinner_ = ImageU::customSpinner(QColor::fromRgba(KitPalette::brandBlue), side, this);
        spinner_->setFixedSize(side, side);
        spinner_->show();
    } else if (!spinning && spinner_) {
        delete spinner_;
        spinner_ = nullptr;
    }
    if (now == Shown::video && !videoView_) {
        videoView_ = player_->createView();
        // The caller owns the view, so it becomes a child here. A child added to a visible parent
        // stays hidden until show() is called.
        videoView_->setParent(this);
        videoView_->show();
        auto* overlay = new MediaVideoOverlay(
            this, [this] { togglePlayPause(); }, params_.onTap);
        overlay->showControls = params_.showControls;
        overlay_ = overlay;
        overlay_->show();
        overlay_->raise();
    }
    if (now != Shown::video && videoView_) {
        // videoView_ is a guarded pointer and clears itself on deletion, whereas overlay_ is a
        // plain one and has to be reset by hand.
        delete videoView_.data();
        delete overlay_;
        overlay_ = nullptr;
    }
    // Children made just now have no geometry yet, and no resize event need follow to place them.
    placeChildren();
}

void MediaWidget::resizeEvent(QResizeEvent* event)
{
    BaseState::resizeEvent(event);
    placeChildren();
}

void MediaWidget::placeChildren()
{
    if (spinner_) {
        const QRectF box(0, 0, boxWidth(), params_.height);
        spinner_->move(int(box.center().x() - spinner_->width() / 2.0),
            int(box.center().y() - spinner_->height() / 2.0));
    }
    if (videoView_)
        videoView_->setGeometry(mediaRect().toRect());
    // The overlay spans the full width, not just the video square, so that it also covers the
    // control in the corner.
    if (overlay_)
        overlay_->setGeometry(QRect(0, 0, qCeil(boxWidth()), qCeil(qMin(params_.height, boxWidth()))));
}

void MediaWidget::togglePlayPause()
{
    if (!player_)
        return;
    if (player_->isPlaying())
        player_->pause();
    else
        player_->play();
    // The icon is refreshed here too, without relying on the player to emit playingChanged.
    updState();
    if (overlay_)
        overlay_->update();
}

void MediaWidget::paintLoadError(QPainter& p, char32_t glyph)
{
    const QColor orange = QColor::fromRgba(KitPalette::orange);
    const QRectF box(0, 0, boxWidth(), params_.height);
    const QString text = LocKey(mediaPage, QStringLiteral("media_not_available")).text();
    const QFont font = Theme::regularFont(11);
    const double textHeight = QFontMetricsF(font).height();
    // A 28 px icon, a gap of 4 and the text are centred as one block. With a height of 150 and
    // text 14 high, top is 75 - 23 = 52, and the text starts at 84.
    const double top = box.center().y() - (28 + 4 + textHeight) / 2;
    MaterialIconFont::paint(p, QRectF(box.center().x() - 14, top, 28, 28), glyph, orange, 28);
    p.setFont(font);
    p.setPen(orange);
    p.drawText(QRectF(box.left(), top + 32, box.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, text);
}

void MediaWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    switch (shown()) {
    case Shown::picture: {
        // Limited to the width and the height; at the start of its box with the controls.
        const QRectF box(0, 0, boxWidth(), params_.height);
        const Qt::Alignment alignment = params_.showControls ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter;
        // picture_ can be read here because shown() answers `picture` only when it is set.
        ImagePainting::drawContain(p, box, *picture_, alignment);
        break;
    }
    case Shown::loadError:
        paintLoadError(p, kind_ == Kind::video ? MaterialGlyph::videocamOff : MaterialGlyph::brokenImage);
        break;
    case Shown::unknown:
        p.setFont(Theme::regularFont(14));
        p.setPen(QColor::fromRgba(KitPalette::darkText));
        p.drawText(
            QRectF(0, 0, boxWidth(), params_.height), Qt::AlignCenter | Qt::TextWordWrap, unknownText());
        break;
    // In these states child widgets carry the content, so nothing is painted beneath them.
    case Shown::starting:
    case Shown::pictureLoading:
    case Shown::videoLoading:
    case Shown::video:
        break;
    }
}

void MediaWidget::mouseReleaseEvent(QMouseEvent* event)
{
    BaseState::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !params_.onTap)
        return;
    const Shown now = shown();
    // The spinner states and the unknown text take no taps.
    if (now == Shown::picture || now == Shown::loadError)
        params_.onTap();
}

} // namespace zentavo

#include "moc_media_widget.cpp"

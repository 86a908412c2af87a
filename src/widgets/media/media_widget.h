#pragma once

#include "foundation/outcome.h"
#include "widgets/state/base_state.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class SpinnerWidget;
class VideoPlayer;

// One media file by its download address: a picture, or a looping video in a square, the kind
// found from the extension anywhere in the address (a picture extension first). Videos play
// through the installed VideoPlayer; a file that cannot be shown gives an orange tile that
// still answers taps.
class MediaWidget : public BaseState {
    Q_OBJECT

public:
    enum class Kind { picture, video, unknown };
    enum class Shown { starting, pictureLoading, picture, videoLoading, video, loadError, unknown };

    struct Params {
        std::optional<QString> mediaFile {};
        double height = 150;
        // None: the width available.
        std::optional<double> width {};
        bool autoPlay = false;
        bool showControls = false;
        std::function<void()> onTap {};
    };

    explicit MediaWidget(Params params, GlobalDataHolder* holder = nullptr, QWidget* parent = nullptr);
    ~MediaWidget() override;

    static Kind kindOf(const std::optional<QString>& mediaFile);
    Kind kind() const { return kind_; }
    Shown shown() const;
    // The text of the unknown kind.
    QString unknownText() const;
    bool isPlaying() const;
    VideoPlayer* player() const { return player_.get(); }
    // The rectangle the video (or the picture) is drawn in.
    QRectF mediaRect() const;
    // Where the play and pause control sits.
    QRectF controlRect() const;

    void dispose() override;
    QSize sizeHint() const override;

    // The picture's load (there is one) ended.
    void loaded(int load, const Outcome<QImage>& outcome);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double boxWidth() const;
    void togglePlayPause();
    void placeChildren();
    void paintLoadError(QPainter& p, char32_t glyph);

    Params params_;
    Kind kind_;
    std::shared_ptr<VideoPlayer> player_;
    bool hasLoadError_ = false;
    bool pictureRequested_ = false;
    std::optional<QImage> picture_;
    bool pictureFailed_ = false;
    SpinnerWidget* spinner_ = nullptr;
    QPointer<QWidget> videoView_;
    QWidget* overlay_ = nullptr;
};

} // namespace zentavo

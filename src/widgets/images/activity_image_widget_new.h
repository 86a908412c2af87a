#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "widgets/images/placeholder_art.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace zentavo {

class ZtIconButton;

// The square picture of an activity, template, goal or bonus: a network picture that retries
// by itself (every 4 s, 10 times after the first try, then the placeholder stays), on a
// tinted fill, with optional selection border, grey tones, a corner action and a badge.
class ActivityImageWidgetNew : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxRetries = 10;
    static constexpr qint64 retryMs = 4000;
    static constexpr QRgb blue = 0xFF008CEA;
    static constexpr QRgb greyFill = 0xFF9E9E9E;

    struct Params {
        std::optional<QString> image {};
        // Shown when there is no picture; the kit's mark of `art` when none. Taken over.
        QWidget* placeholder = nullptr;
        // Whose picture it is: what the kit draws in place of a missing one.
        PlaceholderArt::Kind art = PlaceholderArt::Kind::picture;
        std::function<void()> onTap {};
        bool isSelected = false;
        double borderRadius = 16;
        bool noBorder = true;
        bool isGrey = false;
        std::optional<QColor> bgColor {};
        std::optional<std::pair<QIcon, std::function<void()>>> action {};
        // Drawn over the bottom right corner. Taken over.
        QWidget* badge = nullptr;
    };

    enum class Shown { placeholder, loading, picture };

    explicit ActivityImageWidgetNew(Params params, QWidget* parent = nullptr);

    Shown shown() const;
    int attempt() const { return attempt_; }
    bool retryPending() const { return retryPending_; }
    QColor fillColour() const;
    // The corner radius of the picture and of the frame around it.
    double pictureRadius() const { return params_.borderRadius; }
    double frameRadius() const { return params_.noBorder ? params_.borderRadius : params_.borderRadius + 2; }
    std::optional<QColor> borderColour() const;
    ZtIconButton* actionButton() const { return action_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return QSize(120, 120); }

    // Called with the outcome of the load of `attempt`.
    void loaded(int attempt, const Outcome<QImage>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasImage() const { return params_.image && !params_.image->isEmpty(); }
    void load();
    void scheduleRetry();
    QRectF pictureRect() const;
    void placeChildren();

    Params params_;
    ZtIconButton* action_ = nullptr;
    int attempt_ = 0;
    bool retryPending_ = false;
    bool failedForGood_ = false;
    std::optional<QImage> picture_;
    TimerHandle retry_;
};

} // namespace zentavo

#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class SpinnerWidget;

// A family member as a circle: their uploaded picture, one of the 24 built-in pictures, or
// their initials on their colour, with an optional selection ring and edit badge. The
// picture value is the avatar's `img`, else `image`. Only a download address ("http…",
// trimmed, any case) drops the fill colour; any other value that is no built-in name is
// loaded too and, when that fails, gives way to the initials (or the picture icon without an
// avatar).
class AvatarImageWidgetNew : public QWidget {
    Q_OBJECT

public:
    static constexpr double badgeRadius = 16;

    struct Params {
        std::optional<Avatar> avatar {};
        double size = 48;
        std::optional<QString> image {};
        std::optional<QColor> bgColor {};
        // Drawn instead of the picture, centred and clipped to the circle. Taken over.
        QWidget* child = nullptr;
        bool isSelected = false;
        double borderWidth = 1;
        double selectedBorderWidth = 2;
        // Shows the edit badge, whose tap calls it.
        std::function<void()> onEditTap {};
    };

    enum class Content { child, initials, pictureIcon, builtIn, loading, network };

    explicit AvatarImageWidgetNew(Params params, QWidget* parent = nullptr);

    static bool isCustomCloudImage(const std::optional<QString>& text);

    // The picture value drawn: the avatar's picture, else `image`.
    std::optional<QString> pictureValue() const;
    Content content() const;
    // The fill behind the content; none for a download address (and when no colour is set).
    std::optional<QColor> fillColour() const;
    QColor ringColour() const;
    double ringWidth() const;
    QString initials() const;
    double initialsPixelSize() const { return params_.size / 3; }
    bool hasEditBadge() const { return bool(params_.onEditTap); }
    QRectF badgeRect() const;
    const Params& params() const { return params_; }
    QWidget* child() const { return params_.child; }

    void setSelected(bool selected);
    void setChild(QWidget* child);

    QSize sizeHint() const override;

    // Called with the outcome of the load numbered `generation`.
    void loaded(quint64 generation, const Outcome<QImage>& outcome);

Q_SIGNALS:
    // A tap inside the circle, outside the edit badge.
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startLoad();
    void placeChild();
    void showSpinner(bool shown);

    Params params_;
    std::optional<QPixmap> builtIn_;
    std::optional<QImage> network_;
    bool loading_ = false;
    bool failed_ = false;
    quint64 generation_ = 0;
    SpinnerWidget* spinner_ = nullptr;
};

} // namespace zentavo

/*
 * Wraps a page's content in a widget that paints a gradient and up to two pictures behind it. The
 * child fills the whole frame, so the background shows wherever the child paints nothing. Both
 * pictures are requested at sizes taken from the frame's current size at each paint, so they
 * follow a resize.
 */
#include "widgets/layout/get_started_background_wrapper.h"

#include "widgets/images/image_u.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace zentavo::GetStartedBackgroundWrapper {

namespace {

constexpr QRgb gradientTop = 0xFF0E4ED2;
constexpr QRgb gradientBottom = 0xFF85D3F6;
const QString dotsPicture = QStringLiteral("assets/images/web_onboarding/new_bg_dots.png");
const QString familyPicture = QStringLiteral("assets/images/web_onboarding/full_family.png");

class GetStartedBackground : public QWidget {
public:
    explicit GetStartedBackground(BackgroundType background)
        : background_(background)
    {
        setObjectName(QStringLiteral("get_started_background"));
    }

    BackgroundType background() const { return background_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor::fromRgba(gradientTop));
        fill.setColorAt(1, QColor::fromRgba(gradientBottom));
        p.fillRect(rect(), fill);
        const QPixmap dots = ImageU::pixmap(dotsPicture, ImageOptions { .width = width() / 3 });
        // The width is taken in logical pixels, the painter's unit; on a high-density screen the
        // pixmap's raw width would push the picture too far left.
        if (!dots.isNull())
            p.drawPixmap(QPointF(width() - dots.deviceIndependentSize().width(), 0), dots);
        // NO_IMAGES leaves out only the family picture; the dots are already drawn.
        if (background_ == BackgroundType::NO_IMAGES)
            return;
        const bool whole = background_ == BackgroundType::FULL_FAMILY_CENTER_TOP;
        const QPixmap family = ImageU::pixmap(familyPicture,
            ImageOptions {
                .fit = ImageFit::contain, .height = whole ? height() : height() / 2, .width = width() });
        if (family.isNull())
            return;
        const QSizeF size = family.deviceIndependentSize();
        // FULL_FAMILY starts at the left edge, the others are centred. In a 1000 by 800 frame, a
        // picture that comes back as 800 by 400 goes to (0, 400) for FULL_FAMILY, and to x = 100
        // for a centred type.
        const double x = background_ == BackgroundType::FULL_FAMILY ? 0 : (width() - size.width()) / 2;
        const double y = whole ? (height() - size.height()) / 2 : height() - size.height();
        p.drawPixmap(QPointF(x, y), family);
    }

private:
    BackgroundType background_;
};

} // namespace

// Adding the child to the layout makes it a child of the frame. The frame itself is returned
// without a parent, so the caller has to take ownership of it.
QWidget* wrapGetStartedBackground(QWidget* child, BackgroundType background)
{
    auto* frame = new GetStartedBackground(background);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return frame;
}

} // namespace zentavo::GetStartedBackgroundWrapper

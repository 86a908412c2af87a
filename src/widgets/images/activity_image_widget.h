#pragma once

#include "foundation/outcome.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace zentavo {

class SpinnerWidget;

// The older square picture tile of the staff console's gallery: `size` square, tinted blue,
// white 2 px border, corners of 16, holding `child`, else the picture: a built-in one
// ("avatars/_CAU_001.png" …), else the network picture, with the broken-picture icon when it
// fails and the picture icon when there is none.
class ActivityImageWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 16;

    enum class Content { child, pictureIcon, builtIn, loading, network, broken };

    // `child` is taken over.
    ActivityImageWidget(
        std::optional<QString> image, double size, QWidget* child = nullptr, QWidget* parent = nullptr);

    Content content() const;
    QSize sizeHint() const override;

    void loaded(quint64 generation, const Outcome<QImage>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> image_;
    double size_;
    QWidget* child_;
    std::optional<QPixmap> builtIn_;
    std::optional<QImage> network_;
    bool failed_ = false;
    quint64 generation_ = 0;
    SpinnerWidget* spinner_ = nullptr;
};

} // namespace zentavo

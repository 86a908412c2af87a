#pragma once

#include "foundation/outcome.h"
#include "widgets/images/placeholder_art.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace zentavo {

// The picture of an activity or template on a card: no name gives the kit's mark of the item, a
// built-in name its packaged picture, anything else is a web address loaded through the
// program's network image source (a spinner while it loads, a broken picture when it fails).
// All on a box tinted blue at 20 %, clipped to its corner radius.
class ActivityPicture : public QWidget {
    Q_OBJECT
public:
    enum class Shown { placeholder, packaged, loading, network, broken };

    struct Params {
        std::optional<QString> image {};
        double radius = 8;
        // What is drawn when there is no picture: the item's mark.
        PlaceholderArt::Kind art = PlaceholderArt::Kind::activity;
        int brokenIconSize = 24;
        bool grey = false;
        // A dark layer over the picture (an activity awaiting approval).
        bool dimmed = false;
    };

    explicit ActivityPicture(Params params, QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    const Params& params() const { return params_; }
    // Called with the outcome of the network load.
    void loaded(int attempt, const Outcome<QImage>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    Shown shown_ = Shown::placeholder;
    QImage picture_;
};

} // namespace zentavo

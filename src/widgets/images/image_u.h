#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace zentavo {

class SpinnerWidget;

// Pictures from the program's own resources and the drawn loading spinners. Asset paths are
// written as "assets/…" (or already as ":/assets/…") and read from the compiled resources; a
// missing asset gives an empty picture.
enum class ImageFit { contain, cover, fill };

// How ImageU sizes, places and tints an asset.
struct ImageOptions {
    Qt::Alignment alignment = Qt::AlignCenter;
    // Replaces the picture's own colours wherever it is not transparent.
    std::optional<QColor> color {};
    // Vector pictures fit inside their box unless told otherwise.
    std::optional<ImageFit> fit {};
    std::optional<int> height {};
    std::optional<int> width {};
};

class ImageU {
public:
    using Fit = ImageFit;
    using Options = ImageOptions;

    ImageU() = delete;

    // The resource path of an asset path.
    static QString resourcePath(const QString& path);
    // The picture of an asset, sized, fitted and tinted as the options say.
    static QPixmap pixmap(const QString& path, const Options& options = {});
    // A label showing that picture.
    static QLabel* asset(const QString& path, const Options& options = {}, QWidget* parent = nullptr);

    static SpinnerWidget* customSpinner(const QColor& colour, int size = 50, QWidget* parent = nullptr);
    static SpinnerWidget* mediumBlueSpinner(QWidget* parent = nullptr);
    static SpinnerWidget* smallBlueSpinner(QWidget* parent = nullptr);
    static SpinnerWidget* mediumWhiteSpinner(QWidget* parent = nullptr);
    // The spinner that covers the box of a network picture while it loads.
    static SpinnerWidget* mediumImageSpinnerCover(QWidget* parent = nullptr);
};

// Asset pictures for painted backgrounds and decorations.
class AssetImageU {
public:
    AssetImageU() = delete;
    static QImage asset(const QString& path);
};

} // namespace zentavo

#pragma once

#include <QRegion>
#include <QString>
#include <QWidget>

class QPainter;

namespace zentavo {

// A packaged picture filling the widget, cut to cover it and centred: the picture halves of the
// screens before the main screen. A picture the program does not carry is drawn as the brand's
// own cover instead (the background gradient with the white logo), never as an empty grey box.
class CoverPicture : public QWidget {
    Q_OBJECT

public:
    explicit CoverPicture(QString path = {}, QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return path_; }
    // Whether the brand's cover stands in for the picture at the widget's present size.
    bool showsBrandCover() const;

    // Whether the program carries the picture `path`.
    static bool hasPicture(const QString& path);
    // Draws `path` covering `area`, or the brand's cover when there is no such picture; the
    // logo only with `withLogo` (a screen may hold its own logo over the area). `exposed` (a
    // paint event's region; empty for the whole area) limits the brand cover's gradient to the
    // part being repainted: the same pixels there, and a small repaint stays a small fill.
    static void paint(QPainter& painter, const QRect& area, const QString& path, bool withLogo = true,
        const QRegion& exposed = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};

} // namespace zentavo

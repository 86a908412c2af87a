#pragma once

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
    // logo only with `withLogo` (a screen may hold its own logo over the area).
    static void paint(QPainter& painter, const QRect& area, const QString& path, bool withLogo = true);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};

} // namespace zentavo

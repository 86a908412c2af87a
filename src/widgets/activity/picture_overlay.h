#pragma once

#include <QPointer>
#include <QWidget>

namespace zentavo {

// A picture with marks laid over it: the picture fills the area; a bottom mark spans it `inset`
// from the left, right and bottom edges; a centre mark sits in the middle at its own size; a
// corner mark sits on the bottom-right corner, or hangs over it by `overhang`, the picture then
// leaving that much free at the right and bottom. Children are taken over.
class PictureOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PictureOverlay(QWidget* picture, QWidget* parent = nullptr);

    void setBottom(QWidget* mark, int inset);
    void setCentre(QWidget* mark);
    void setCorner(QWidget* mark, int overhang = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();

    QPointer<QWidget> picture_;
    QPointer<QWidget> bottom_;
    QPointer<QWidget> centre_;
    QPointer<QWidget> corner_;
    int inset_ = 0;
    int overhang_ = 0;
};

} // namespace zentavo

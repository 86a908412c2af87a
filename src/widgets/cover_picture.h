#pragma once

#include <QString>
#include <QWidget>

namespace zentavo {

// A packaged picture filling the widget, cut to cover it and centred: the picture halves of the
// screens before the main screen.
class CoverPicture : public QWidget {
    Q_OBJECT

public:
    explicit CoverPicture(QString path, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};

} // namespace zentavo

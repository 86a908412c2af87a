#pragma once

#include "widgets/text/elided_label.h"

namespace zentavo {

// A page's path on one line; held down, it copies the page's whole address.
class WebHistoryPagePathLabel : public ElidedLabel {
    Q_OBJECT

public:
    static constexpr qint64 longPressMs = 500;

    WebHistoryPagePathLabel(const QString& path, QString url, QWidget* parent = nullptr);

Q_SIGNALS:
    void copied(const QString& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString url_;
    std::optional<quint64> pressedAt_;
};

} // namespace zentavo

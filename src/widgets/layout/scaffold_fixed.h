#pragma once

#include <QColor>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace zentavo {

// The page frame of the desktop and web screens: app bar, body, bottom bar and the offline
// banner in the place of a bottom sheet, with the floating action button over the body.
class ScaffoldFixed : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QColor> backgroundColor {};
        QWidget* body = nullptr;
        QWidget* floatingActionButton = nullptr;
        QWidget* appBar = nullptr;
        QWidget* bottomBar = nullptr;
        QWidget* offlineBanner = nullptr;
    };

    explicit ScaffoldFixed(Params params, QWidget* parent = nullptr);

    QWidget* body() const { return params_.body; }
    QWidget* floatingActionButton() const { return params_.floatingActionButton; }

    // The part of the floating layer that takes clicks: its controls and surfaces, not the bare
    // holders that place them, so the body under the rest of the layer is reached.
    static QRegion inputRegion(const QWidget* layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateInputRegion();

    Params params_;
    QWidget* bodyArea_;
    bool regionPending_ = false;
};

} // namespace zentavo

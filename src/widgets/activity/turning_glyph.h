#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zentavo {

// A Material glyph that turns around its centre, once every `periodMs`; still under reduced
// motion.
class TurningGlyph : public QWidget {
    Q_OBJECT
public:
    TurningGlyph(char32_t glyph, const QColor& colour, int size, int periodMs, QWidget* parent = nullptr);

    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t glyph_;
    QColor colour_;
    QVariantAnimation* turn_ = nullptr;
};

} // namespace zentavo

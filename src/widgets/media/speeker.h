#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

namespace zentavo {

class TextToSpeech;
class ZtIconButton;

// The read-aloud button: a small white tile with a speaker icon that reads its text with the
// speech engine. The engine is made on the first tap and kept while the button lives; the
// button stops it when it goes. Without an engine (no module, no voice) a tap reads nothing
// and the first such tap is logged.
class Speeker : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 32;

    explicit Speeker(QString text, QWidget* parent = nullptr);
    ~Speeker() override;

    const QString& text() const { return text_; }
    // Whether the engine has been made (by a tap).
    bool hasEngine() const { return engine_ != nullptr; }
    ZtIconButton* button() const { return button_; }

    // What a tap does: reads the text and completes when it has been read (or cannot be).
    QCoro::Task<void> speak();

private:
    QString text_;
    std::shared_ptr<TextToSpeech> engine_;
    bool tried_ = false;
    bool failureLogged_ = false;
    ZtIconButton* button_ = nullptr;
};

} // namespace zentavo

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace zentavo {

class ProgressButton;

// The frame of both schedule dialogs: the title with a close icon, the body scrolling within
// the popup's content height, and "cancel" and "save" side by side under it.
class ScheduleSheetFrame : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QWidget* body = nullptr;
        QString cancelId {};
        QString saveId {};
        std::function<void()> onClose {};
        std::function<void()> onSave {};
    };

    explicit ScheduleSheetFrame(Params params, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As tall as the body, up to the popup's content height; taller bodies scroll.
    void fitBody();

    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace zentavo

#pragma once

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace zentavo {

class PlainLabel;
class SpinnerWidget;

// The frame a screen shows its states in, one at a time across the whole screen: loading (the
// kit's brand-blue spinner, centred), empty (a widget the screen gives, centred), error (the
// message as plain text, centred, in the error colour) and content (the screen's own widget,
// filling the frame). A screen builds its content once and shows it again later; the frame
// keeps every widget it was given until it is gone itself. The empty and error pages are made
// the first time they are shown, so a screen that never shows them measures as before.
class ScreenFrame : public QWidget {
    Q_OBJECT

public:
    enum class State { loading, empty, error, content };

    // The spinner's side, as every screen shows it while it loads.
    static constexpr int spinnerSize = 50;

    explicit ScreenFrame(QWidget* parent = nullptr);

    // The frame filling `screen` edge to edge, as the screen's one child.
    static ScreenFrame* filling(QWidget* screen);

    State state() const { return state_; }
    // The widget shown now.
    QWidget* current() const;
    bool showsContent() const { return state_ == State::content; }

    // The page behind the spinner and the spinner, for screens that name them for their tests.
    QWidget* loadingPage() const { return loadingPage_; }
    SpinnerWidget* spinner() const { return spinner_; }
    // The error's message ("screen_frame_error"); null until an error was shown.
    PlainLabel* errorLabel() const { return errorLabel_; }

    void showLoading();
    // Takes `content` into the frame, hidden until it is shown, so a screen can fill it in
    // its place before showing it.
    void addContent(QWidget* content);
    // Shows `content`, taken into the frame the first time it is given.
    void showContent(QWidget* content);
    // Shows the content last taken in (nothing before any was).
    void showContent();
    // Takes `content` out of the frame's pages, for a screen that makes its content anew; the
    // screen deletes it. Were it shown, the frame shows loading until the next content.
    void removeContent(QWidget* content);
    // Shows `empty` centred, taken into the frame the first time it is given.
    void showEmpty(QWidget* empty);
    void showError(const QString& message);

private:
    void turnTo(QWidget* page, State state);

    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    SpinnerWidget* spinner_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    PlainLabel* errorLabel_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> empty_;
    State state_ = State::loading;
};

} // namespace zentavo

// The anchor the memory and idle benchmark measures the desktop program beside: a bare Qt
// Widgets window of two fields, a label and a button, of the program's window size, started
// by the benchmark as it starts the program. It prints "bare window: first frame after <ms>
// ms" on the standard error after its first painted frame, as the program does when asked.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// Tells the first paint of the window once it has been flushed (the turn of the event loop
// after it).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window)
        : QObject(window)
    {
        clock_.start();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "bare window: first frame after %lld ms\n",
                    static_cast<long long>(clock_.elapsed()));
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Sign in")));
    auto* email = new QLineEdit;
    email->setPlaceholderText(QStringLiteral("E-mail"));
    layout->addWidget(email);
    auto* password = new QLineEdit;
    password->setPlaceholderText(QStringLiteral("Password"));
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    layout->addWidget(new QPushButton(QStringLiteral("Sign in")));
    layout->addStretch();
    new FirstPaint(&window);
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}

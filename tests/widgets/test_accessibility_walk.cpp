#include "support/widgets/accessibility_walk.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zentavo;

namespace {

// Drops a control of the form as soon as another one takes the focus, as a lazy list scrolled
// to the focus drops the cards that went out of view.
class DropOnFocus : public QObject {
public:
    DropOnFocus(QWidget* watched, QWidget* dropped)
        : QObject(watched)
        , dropped_(dropped)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            delete dropped_.data();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> dropped_;
};

} // namespace

// The keyboard's walk through a form, as the screens' tests use it.
class TestAccessibilityWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aControlDroppedWhileTabWalksIsNeitherReachedNorMissed_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("dropped");
        // The controls: the field, then three buttons below it.
        QTest::newRow("one not reached yet") << 1 << 3;
        QTest::newRow("one Tab passed") << 2 << 1;
    }

    void aControlDroppedWhileTabWalksIsNeitherReachedNorMissed()
    {
        QFETCH(int, focused);
        QFETCH(int, dropped);
        auto form = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(form.get());
        QList<QWidget*> controls { new QLineEdit };
        for (const char* name : { "first", "second", "third" }) {
            auto* button = new QPushButton(QString::fromLatin1(name));
            button->setObjectName(QString::fromLatin1(name));
            controls.append(button);
        }
        for (QWidget* control : controls)
            column->addWidget(control);
        new DropOnFocus(controls[focused], controls[dropped]);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        controls.first()->setFocus();

        const QStringList faults = testing::AccessibilityWalk::tabOrderFaults(form.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessibilityWalk)
#include "test_accessibility_walk.moc"

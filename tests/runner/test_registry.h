#pragma once

// Every QtTest class of a layer is compiled into that layer's one test runner. Each test file
// still ends with QTEST_MAIN or QTEST_GUILESS_MAIN; inside a runner those register the class
// under its file's name instead of defining main, and the runner runs the one it is asked for:
//   <layer>_tests test_json_codec [QtTest options]
// so every test class keeps a process of its own, as with an executable per test.

#include <QtTest/qtest.h>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif
#include <QCoreApplication>

#include <map>
#include <string>

namespace zentavo::testing {

using TestMain = int (*)(int argc, char** argv);

struct RegisteredTest {
    std::string className;
    TestMain main = nullptr;
};

// Keyed by the test file's name without folder and extension ("test_json_codec").
inline std::map<std::string, RegisteredTest>& registeredTests()
{
    static std::map<std::string, RegisteredTest> tests;
    return tests;
}

inline std::string testNameOfFile(const char* path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

inline int registerTest(const char* file, const char* className, TestMain main)
{
    registeredTests()[testNameOfFile(file)] = RegisteredTest { className, main };
    return 0;
}

// What QTEST_MAIN's main does, for one registered class.
template <typename TestObject, typename Application>
int runTest(int argc, char** argv, const char* file)
{
    QTest::Internal::callInitMain<TestObject>();
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(file, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(file);
#endif
    return QTest::qExec(&test, argc, argv);
}

#if defined(QT_WIDGETS_LIB)
using TestApplication = QApplication;
#elif defined(QT_GUI_LIB)
using TestApplication = QGuiApplication;
#else
using TestApplication = QCoreApplication;
#endif

} // namespace zentavo::testing

// Written in a test file that must be compiled on its own rather than in a batch, where its
// code sits inside a namespace of its own: one that reads its own types' qualified names.
#define ZENTAVO_TEST_OWN_UNIT

#define ZENTAVO_REGISTER_TEST(TestObject, Application)                                             \
    [[maybe_unused]] static const int zentavoTestRegistration = ::zentavo::testing::registerTest(   \
        __FILE__, #TestObject, [](int argc, char** argv) {                                         \
            return ::zentavo::testing::runTest<TestObject, Application>(argc, argv, __FILE__);     \
        });

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) ZENTAVO_REGISTER_TEST(TestObject, ::zentavo::testing::TestApplication)
#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject) ZENTAVO_REGISTER_TEST(TestObject, QCoreApplication)

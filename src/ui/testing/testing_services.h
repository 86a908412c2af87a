#pragma once

#include <QString>

#include <functional>

namespace zentavo {

class AppSharedPreferences;
class FileChooser;
class FirestoreProvider;
class GlobalDataHolder;
class LogService;
class TimeService;

// What the testing page and its test tables read and write: the local automation flag, the
// UI test records of the two collections (each table makes its own service over the store), the
// clock of their dates and the file chooser of the import. Filled by the app's registry (tests
// fill it from their rigs).
struct TestingServices {
    GlobalDataHolder& holder;
    AppSharedPreferences& preferences;
    FirestoreProvider& provider;
    LogService& log;
    TimeService& time;
    FileChooser& files;
    // The program's own address (the web build's page address, whose fragment may choose the
    // first tab); empty on the desktop.
    std::function<QString()> address {};
};

} // namespace zentavo

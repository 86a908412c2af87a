#pragma once

namespace zentavo {

class AppSharedPreferences;
class FileChooser;
class FirestoreProvider;
class FunctionClient;
class GlobalDataHolder;
class ImageUploadUtils;
class LogService;
class TimeService;

// What the test-automation runner reads and calls: the stored tests, the clock, the screenshot
// uploads, the export's file chooser, and for the reset the preferences, the sign-out and the
// backend's functions. Filled by the app's registry (tests fill it from their rigs).
struct AutomationServices {
    FirestoreProvider& provider;
    LogService& log;
    TimeService& time;
    ImageUploadUtils& uploads;
    FileChooser& files;
    AppSharedPreferences& preferences;
    GlobalDataHolder& holder;
    FunctionClient& functions;
};

} // namespace zentavo

#pragma once

#include <QStringList>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class FunctionDispatcher;

// "resetAutomation" {suite}: puts the test-automation families back to a clean
// state before a test. It carries no bearer, so it is off (403) unless the backend's
// setting enables it, and it touches only automation accounts (names starting with
// "AT"): their usage, ledger, activities, redemptions, action log and summaries are
// deleted and every child's balance set to zero. Modes, rules, templates and people
// stay. The reply is {"accounts": the count reset}.
class AutomationResetFunctionHandler {
public:
    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        bool enabled = false;
    };

    // The sub-collections a reset empties.
    static const QStringList& clearedCollections();
    static void registerWith(FunctionDispatcher& dispatcher, Context context);
};

} // namespace zentavo

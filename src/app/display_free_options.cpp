/*
 * Scans the arguments for an exact help or version flag and at the first match sets
 * QT_QPA_PLATFORM, which Qt reads while the application object is being made.
 */
#include "app/display_free_options.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace zentavo {

void DisplayFreeOptions::prepare(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--version" || argument == "-v" || argument == "--help" || argument == "-h"
            || argument == "-?" || argument == "--help-all") {
            // A variable that is set but empty still counts as the caller's choice.
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
}

} // namespace zentavo

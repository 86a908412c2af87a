// The native host's method arguments as the program's other side could send them: the
// input's first line names the method, the rest is its argument as JSON. Each run has a
// host of its own over an empty data folder, a process table with nothing to end, a window
// of its own to lock, no message bus and the host settings' defaults, so the methods that
// act on the session or the machine reach the host and do nothing.
//
// What must hold: every call is answered, with a value or a failure that has a code, never
// both; web rules are never answered as applied without the web guard (none runs here); a
// device id that was stored is the one given back; the program is asked to quit only by
// "quit"; a window locked is unlocked again.

#include "fuzz/fuzz_target.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "host/linux_native_host.h"
#include "host/main_window_guard.h"
#include "host/native_names.h"

#include "fuzz/fuzz_finish.h"
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>

using namespace zentavo;

namespace {

void checkReply(const NativeReply& reply)
{
    if (reply.isValue()) {
        ZENTAVO_FUZZ_CHECK(reply.code().isEmpty());
    } else {
        ZENTAVO_FUZZ_CHECK(!reply.code().isEmpty() && reply.result().isNull());
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(native_host)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "zentavo-fuzz";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString method = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    DocumentValue argument;
    if (newline >= 0) {
        try {
            argument = JsonCodec::parse(input.mid(newline + 1));
        } catch (const FormatError&) {
            return 0;
        }
    }

    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    LinuxNativeHost::Options options;
    options.procRoot = folder.filePath(QStringLiteral("proc"));
    options.configFolder = folder.filePath(QStringLiteral("config"));
    options.dataFolder = folder.filePath(QStringLiteral("data"));
    options.applicationFolders = QStringList { folder.filePath(QStringLiteral("applications")) };
    options.userId = 1000;
    options.selfPid = 1;
    options.signaller = [](qint64, int) { return false; };
    int quits = 0;
    options.quit = [&quits] { ++quits; };
    options.useDesktopBus = false;
    options.trayQuitEntry = false;
    options.guardBus = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus"));
    QWindow window;
    LinuxNativeHost host(options);
    host.setMainWindow(&window);

    const QString channel = method == NativeNames::showNotification ? NativeNames::notificationsChannel
                                                                    : NativeNames::methodChannel;
    const NativeReply reply = fuzz::finish(host.invoke(channel, method, argument));
    checkReply(reply);
    ZENTAVO_FUZZ_CHECK(quits == (method == NativeNames::quit ? 1 : 0));
    if (method == NativeNames::forceLock) {
        ZENTAVO_FUZZ_CHECK(host.windowGuard().isLocked());
        checkReply(fuzz::finish(host.invoke(NativeNames::methodChannel, NativeNames::forceUnlock)));
        ZENTAVO_FUZZ_CHECK(!host.windowGuard().isLocked());
    }

    if (method == NativeNames::setWebRules || method == NativeNames::clearWebRules)
        ZENTAVO_FUZZ_CHECK(!reply.isValue());
    if (method == NativeNames::storeDeviceId && reply.isValue()) {
        const NativeReply stored
            = fuzz::finish(host.invoke(NativeNames::methodChannel, NativeNames::getOrCreateDeviceId));
        checkReply(stored);
        ZENTAVO_FUZZ_CHECK(stored.isValue()
            && stored.result()
                == DocumentValue(argument.toMap().value(NativeNames::deviceIdKey).toText().trimmed()));
    }
    return 0;
}

/*
 * Starts a private dbus-daemon for a test's lifetime and serves a fake screen saver on it.
 * PrivateBus launches the daemon and reads the bus address it prints. FakeScreenSaverService runs
 * on its own thread with its own connection to that address. It exports an object whose Inhibit
 * and UnInhibit calls are logged as text lines, which Calls returns under a mutex.
 */
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QMutexLocker>
#include <QStandardPaths>

PrivateBus::PrivateBus()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // If the daemon is missing, or does not start or print its address in time, address_ stays
    // empty.
    if (program.isEmpty()) return;
    daemon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) return;
    // Waits until one whole line, the address, has arrived on stdout.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    // A daemon that has not ended three seconds after terminate is killed.
    if (!daemon_.waitForFinished(3000)) daemon_.kill();
    daemon_.waitForFinished(3000);
}

namespace {

class ScreenSaverObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaverObject(FakeScreenSaverService& service) : service_(service) {}

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        // Cookies count up from 41, so the first Inhibit returns 41 and the next returns 42.
        const uint cookie = next_++;
        service_.Record(QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(cookie));
        return cookie;
    }
    void UnInhibit(uint cookie) { service_.Record(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    FakeScreenSaverService& service_;
    uint next_ = 41;
};

}  // namespace

FakeScreenSaverService::FakeScreenSaverService(const QString& address) : address_(address)
{
    start();
    // Blocks until run has registered the object and the service name.
    ready_.acquire();
}

FakeScreenSaverService::~FakeScreenSaverService()
{
    // quit ends exec in run, and wait lets the thread finish tearing down its connection.
    quit();
    wait();
}

QStringList FakeScreenSaverService::Calls() const
{
    // Record runs on the service thread while tests read from their own, so both sides take the
    // lock.
    QMutexLocker lock(&mutex_);
    return calls_;
}

void FakeScreenSaverService::Record(const QString& call)
{
    QMutexLocker lock(&mutex_);
    calls_ << call;
}

void FakeScreenSaverService::run()
{
    const QString name = QStringLiteral("fake-screensaver");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
        ScreenSaverObject object(*this);
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &object, QDBusConnection::ExportAllSlots);
        bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        ready_.release();
        exec();
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
    // Disconnecting by name comes after the scope, so the connection handle and the exported
    // object are destroyed first.
    QDBusConnection::disconnectFromBus(name);
}

#include "PrivateBus.moc"

/*
 * Inhibits the desktop screen saver over D-Bus. The bus is chosen once, at construction. Inhibit
 * stores the cookie the service returns, and UnInhibit hands that cookie back. Each call blocks
 * for at most two seconds.
 */
#include "platform/forms/ScreenSaver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
constexpr int callTimeoutMs = 2000;  // a hung service must not hold up the slideshow

QDBusConnection ChosenBus()
{
    const QString address = ScreenSaverInhibitor::BusAddressOverride();
    if (address.isEmpty()) return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("kuvolia-screensaver"));
}

}  // namespace

QString& ScreenSaverInhibitor::BusAddressOverride()
{
    static QString address;
    return address;
}

ScreenSaverInhibitor::ScreenSaverInhibitor() : bus_(ChosenBus()) {}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus) : bus_(bus) {}

bool ScreenSaverInhibitor::Inhibit(const QString& reason)
{
    // A second Inhibit makes no second request, so there is only ever one cookie to release.
    if (active_) return true;
    if (!bus_.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Inhibit"));
    call << QStringLiteral("Kuvolia") << reason;
    const QDBusReply<uint32_t> reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid()) return false;
    cookie_ = reply.value();
    active_ = true;
    return true;
}

void ScreenSaverInhibitor::UnInhibit()
{
    if (!active_) return;
    // The flag is cleared before the call, and the reply is not checked. A failed UnInhibit still
    // leaves the object inactive, and the destructor does not try again.
    active_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("UnInhibit"));
    call << cookie_;
    bus_.call(call, QDBus::Block, callTimeoutMs);
}

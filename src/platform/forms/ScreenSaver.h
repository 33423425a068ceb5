#pragma once
// Keeps the screen saver and display sleep away while a slideshow runs,
// through the desktop's org.freedesktop.ScreenSaver service on the session
// bus. The user's own setting is never changed. Without a session bus or
// without the service nothing happens and nothing is said.

#include <QDBusConnection>
#include <QString>
#include <cstdint>

class ScreenSaverInhibitor {
public:
    // The session bus, or the bus of the given connection (tests use a private one).
    ScreenSaverInhibitor();
    explicit ScreenSaverInhibitor(const QDBusConnection& bus);
    ~ScreenSaverInhibitor() { UnInhibit(); }
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // True when the service took the request.
    bool Inhibit(const QString& reason);
    void UnInhibit();
    bool Active() const { return active_; }

    // Where a slideshow asks; empty: the session bus. Tests point it at a private bus.
    static QString& BusAddressOverride();

private:
    QDBusConnection bus_;
    uint32_t cookie_ = 0;
    bool active_ = false;
};

#pragma once
// A D-Bus daemon of the test's own, and a stand-in for the desktop's
// screen-saver service on it that records the calls it gets. The service
// answers from a thread of its own, as a real one would from its process.

#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

class PrivateBus {
public:
    PrivateBus();   // starts dbus-daemon; Address() is empty when that failed
    ~PrivateBus();
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

class FakeScreenSaverService : public QThread {
public:
    explicit FakeScreenSaverService(const QString& address);
    ~FakeScreenSaverService() override;
    // "Inhibit <application> <reason> -> <cookie>", "UnInhibit <cookie>".
    QStringList Calls() const;
    void Record(const QString& call);

protected:
    void run() override;

private:
    QString address_;
    QSemaphore ready_;
    mutable QMutex mutex_;
    QStringList calls_;
};

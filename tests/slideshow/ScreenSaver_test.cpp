// The screen-saver inhibit against a stand-in service on a private bus.
#include "app/ViewerState.h"
#include "platform/forms/ScreenSaver.h"
#include "slideshow/SlideshowRun.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test gets a fake screen-saver service on a private bus, reached through a connection named
// "client"; without dbus-daemon the bus has no address and the test is skipped before any service
// is made.
struct ScreenSaverTest : ::testing::Test {
    void SetUp() override
    {
        if (bus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        service = std::make_unique<FakeScreenSaverService>(bus.Address());
    }
    // Qt returns an existing connection when one of the same name is open, so dropping it here
    // gives the next test a fresh connection to its own bus.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("client")); }
    QDBusConnection Client() { return QDBusConnection::connectToBus(bus.Address(), QStringLiteral("client")); }

    PrivateBus bus;
    std::unique_ptr<FakeScreenSaverService> service;
};

// A run whose photo cannot be opened: the run ends by an exception.
class ThrowingHost : public SlideshowHost {
public:
    // BeginRun takes the inhibit and EndRun releases it, while OpenPhoto throws, so the release
    // happens only if the run still calls EndRun on the way out.
    explicit ThrowingHost(ScreenSaverInhibitor& inhibitor) : inhibitor_(inhibitor) {}
    void BeginRun() override { inhibitor_.Inhibit(QStringLiteral("slides")); }
    void EndRun(bool) override { inhibitor_.UnInhibit(); }
    void BlankFirstSlide() override {}
    void OpenPhoto(int) override { throw std::runtime_error("out of memory"); }
    void DrawStrip(int) override {}
    void NextFolder() override {}
    void PreviousFolder() override {}
    bool ShowTransition() override { return true; }
    void KeepAwake() override {}
    void ProcessEvents() override {}
    uint32_t Ticks() override { return 0; }

private:
    ScreenSaverInhibitor& inhibitor_;
};

}  // namespace

// A second Inhibit while one is held and a second UnInhibit with none held make no call to the
// service; the fake service hands out cookies 41, then 42, and each call is logged with the
// application name and reason.
TEST_F(ScreenSaverTest, InhibitAndUnInhibitReachTheServiceWithItsCookie)
{
    {
        ScreenSaverInhibitor inhibitor(Client());
        EXPECT_TRUE(inhibitor.Inhibit(QStringLiteral("スライドショー")));
        EXPECT_TRUE(inhibitor.Inhibit(QStringLiteral("again")));  // one request is held, not two
        inhibitor.UnInhibit();
        inhibitor.UnInhibit();
        EXPECT_TRUE(inhibitor.Inhibit(QStringLiteral("second run")));
    }  // going out of scope releases the second one
    EXPECT_EQ(service->Calls(), (QStringList{QStringLiteral("Inhibit Kuvolia スライドショー -> 41"),
                                             QStringLiteral("UnInhibit 41"),
                                             QStringLiteral("Inhibit Kuvolia second run -> 42"),
                                             QStringLiteral("UnInhibit 42")}));
}

// The run throws from OpenPhoto, yet the log must end with the release of the first cookie, 41.
TEST_F(ScreenSaverTest, ARunEndedByAnExceptionStillUnInhibits)
{
    ViewerState s;
    s.PhotoCount = 2;
    s.CurrentPhoto = 1;
    s.PhotoList[1].Name = "a.jpg";
    s.PhotoList[2].Name = "b.jpg";
    ScreenSaverInhibitor inhibitor(Client());
    ThrowingHost host(inhibitor);
    EXPECT_THROW(Slideshow::RunSlideshow(s, host), std::runtime_error);
    const QStringList calls = service->Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("Inhibit Kuvolia"));
    EXPECT_EQ(calls[1], "UnInhibit 41");
}

// No fixture here: both cases need a bus without the fake service, first an address that cannot be
// reached, then a live bus where nothing answers.
TEST(ScreenSaverWithoutService, NoBusOrNoServiceMeansNoInhibitAndNoError)
{
    {
        ScreenSaverInhibitor inhibitor(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus")));
        EXPECT_FALSE(inhibitor.Inhibit(QStringLiteral("x")));
        EXPECT_FALSE(inhibitor.Active());
        // Releasing with nothing held must neither call the bus nor throw.
        inhibitor.UnInhibit();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));

    PrivateBus empty;  // a bus where no screen-saver service runs
    // This skip comes after the unreachable-bus case, so that case runs even where dbus-daemon is
    // missing.
    if (empty.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    {
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(empty.Address(), QStringLiteral("empty")));
        EXPECT_FALSE(inhibitor.Inhibit(QStringLiteral("x")));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("empty"));
}

// The plug-in host with the program's own plug-ins and with plug-ins that
// misbehave: real files of every format, broken files, lying bitmaps,
// crashes and hangs in the worker process.
#include "decode/DecodeDetail.h"
#include "decode/PluginHost.h"
#include "platform/ThreadPriority.h"
#include "plugins/FormatFixtures.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <tiffio.h>

namespace {

const QString BuildDir = QStringLiteral(KUVOLIA_BUILD_DIR);
const QString BadDir = QStringLiteral(BAD_PLUGIN_DIR);
const QString Worker = BuildDir + QStringLiteral("/KuvoliaSpiHost");

QStringList OwnPlugins() { return FindPluginFiles({BuildDir}); }

QString Names(const QList<SpiDescription>& plugins)
{
    QStringList names;
    for (const SpiDescription& p : plugins) names << QFileInfo(p.Path).fileName();
    return names.join(u' ');
}

// "file: reason" per refused plug-in, one a line.
QString Refusals(const QList<SpiRefusal>& refused)
{
    QStringList lines;
    for (const SpiRefusal& r : refused) lines << QFileInfo(r.Path).fileName() + QStringLiteral(": ") + r.Reason;
    return lines.join(u'\n');
}

// One host for the tests that do not break it on purpose: starting the
// worker loads libheif and its codecs.
class OwnPluginsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new PluginHost(Worker, OwnPlugins()); }
    static void TearDownTestSuite() { delete host; }
    static PluginHost* host;
    TempFolder folder;
};
PluginHost* OwnPluginsTest::host = nullptr;

TEST_F(OwnPluginsTest, LoadsEachOwnPluginWithItsPatterns)
{
    ASSERT_EQ(Names(host->Plugins()), "kvgif.spi kvheif.spi kvjxl.spi kvpng.spi kvraw.spi kvtiff.spi kvwebp.spi") << Refusals(host->Refused()).toStdString();
    const QStringList firstPatterns = {"*.gif", "*.heic;*.heif;*.avif", "*.jxl", "*.png", "*.dng;*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;*.sr2;*.orf;*.raf;*.rw2;*.rwl;*.pef;*.srw;*.x3f;*.3fr;*.erf;*.kdc;*.mrw", "*.tif;*.tiff", "*.webp"};
    for (int i = 0; i < host->Plugins().size(); ++i) {
        const SpiDescription& p = host->Plugins()[i];
        EXPECT_EQ(p.Patterns.value(0), firstPatterns[i]);
        EXPECT_FALSE(p.FormatNames.value(0).isEmpty()) << p.Path.toStdString();
        EXPECT_TRUE(p.Description.startsWith("Kuvolia ")) << p.Description.toStdString();
    }
    EXPECT_TRUE(host->Refused().isEmpty());
}

struct FormatCase {
    const char* file;
    std::function<bool(const QString&)> write;
    int tolerance;  // lossy codecs move colours a little
    std::array<Rgb, 4> expected = QuadrantColours;
};

TEST_F(OwnPluginsTest, EveryFormatOpensWithItsColoursInPlace)
{
    auto tiff = [](TiffKind k) { return [k](const QString& p) { return WriteTiff(p, k); }; };
    const FormatCase cases[] = {
        {"rgb.png", [](const QString& p) { return WritePng(p, PngKind::Rgb); }, 0},
        {"palette.png", [](const QString& p) { return WritePng(p, PngKind::Palette); }, 0},
        {"grey16.png", [](const QString& p) { return WritePng(p, PngKind::Grey16); }, 1, GreyQuadrants},
        {"plain.gif", [](const QString& p) { return WriteGif(p, false, false); }, 0},
        {"interlaced.gif", [](const QString& p) { return WriteGif(p, true, true); }, 0},
        {"lossless.webp", [](const QString& p) { return WriteWebp(p, true, false); }, 0},
        {"lossy.webp", [](const QString& p) { return WriteWebp(p, false, false); }, 30},
        {"photo.heic", [](const QString& p) { return WriteHeif(p, HeifCodec::Hevc); }, 40},
        {"photo.avif", [](const QString& p) { return WriteHeif(p, HeifCodec::Av1); }, 40},
        {"none.tif", tiff({"none", COMPRESSION_NONE}), 0},
        {"lzw.tif", tiff({"lzw", COMPRESSION_LZW}), 0},
        {"deflate.tiff", tiff({"deflate", COMPRESSION_ADOBE_DEFLATE}), 0},
        {"packbits.tif", tiff({"packbits", COMPRESSION_PACKBITS}), 0},
        {"tiled.tif", tiff({"tiled", COMPRESSION_LZW, true}), 0},
        {"rgb16.tif", tiff({"rgb16", COMPRESSION_LZW, false, true}), 0},
        {"grey.tif", tiff({"grey", COMPRESSION_LZW, false, false, true}), 0, GreyQuadrants},
        {"grey16.tif", tiff({"grey16", COMPRESSION_NONE, true, true, true}), 1, GreyQuadrants},
        {"palette.tif", tiff({"palette", COMPRESSION_LZW, false, false, false, true}), 0},
        {"big.tif", tiff({"big", COMPRESSION_LZW, true, false, false, false, true}), 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.file(c.file);
        ASSERT_TRUE(c.write(path));
        Dib out;
        QString error;
        ASSERT_TRUE(host->Decode(path, out, &error)) << error.toStdString();
        EXPECT_EQ(out.Width(), FixtureWidth);
        EXPECT_EQ(out.Height(), FixtureHeight);
        EXPECT_EQ(QuadrantMismatch(out, c.expected, c.tolerance).toStdString(), "");
    }
}

TEST_F(OwnPluginsTest, TransparentPixelsComeOutWhite)
{
    const std::pair<const char*, std::function<bool(const QString&)>> cases[] = {
        {"alpha.png", [](const QString& p) { return WritePng(p, PngKind::AlphaHalfClear); }},
        {"alpha.webp", [](const QString& p) { return WriteWebp(p, true, true); }},
        {"clear-corner.gif", [](const QString& p) { return WriteGif(p, false, true); }},
    };
    for (const auto& [file, write] : cases) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(write(folder.file(file)));
        Dib out;
        ASSERT_TRUE(host->Decode(folder.file(file), out));
        const uint8_t* corner = out.Row(1) + 1 * 3;
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
        EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");
    }
}

TEST_F(OwnPluginsTest, HeicTakenSidewaysIsShownUpright)
{
    // Orientation 6: the camera was turned right; shown turned back, the
    // photo is 48 wide and its left column (blue, red) is now its top row.
    const QString path = folder.file("sideways.heic");
    ASSERT_TRUE(WriteHeif(path, HeifCodec::Hevc, 6));
    Dib out;
    ASSERT_TRUE(host->Decode(path, out));
    EXPECT_EQ(out.Width(), FixtureHeight);
    EXPECT_EQ(out.Height(), FixtureWidth);
    const std::array<Rgb, 4> turned{{QuadrantColours[2], QuadrantColours[0], QuadrantColours[3], QuadrantColours[1]}};
    EXPECT_EQ(QuadrantMismatch(out, turned, 40).toStdString(), "");
}

// Broken files are read errors from the decoder libraries themselves: the
// worker does not die on them (its process id stays).
TEST_F(OwnPluginsTest, BrokenFilesAreReadErrorsWithoutKillingTheWorker)
{
    const std::pair<const char*, std::function<bool(const QString&)>> formats[] = {
        {"png", [](const QString& p) { return WritePng(p, PngKind::Rgb); }},
        {"gif", [](const QString& p) { return WriteGif(p, true, false); }},
        {"webp", [](const QString& p) { return WriteWebp(p, false, false); }},
        {"heic", [](const QString& p) { return WriteHeif(p, HeifCodec::Hevc); }},
        {"avif", [](const QString& p) { return WriteHeif(p, HeifCodec::Av1); }},
        {"tif", [](const QString& p) { return WriteTiff(p, {"lzw", COMPRESSION_LZW}); }},
    };
    const QString good = folder.file("good.png");
    ASSERT_TRUE(WritePng(good, PngKind::Rgb));
    Dib out;
    ASSERT_TRUE(host->Decode(good, out));
    const pid_t worker = host->WorkerPid();
    for (const auto& [ext, write] : formats) {
        const QString whole = folder.file(QStringLiteral("whole.") + ext);
        ASSERT_TRUE(write(whole));
        const QByteArray bytes = ReadAll(whole);
        // Cut short, and the same length with its second half scrambled.
        QByteArray scrambled = bytes;
        for (qsizetype i = scrambled.size() / 2; i < scrambled.size(); ++i) scrambled[i] = char(i * 131 + 7);
        const QString cut = folder.write(QStringLiteral("cut.") + ext, bytes.left(bytes.size() * 2 / 3));
        const QString mixed = folder.write(QStringLiteral("mixed.") + ext, scrambled);
        SCOPED_TRACE(ext);
        // A PNG cut short shows the rows that arrived (FormatEdges_test);
        // every other format cut there is a read error.
        if (QString(ext) == "png") {
            EXPECT_TRUE(host->Decode(cut, out));
        } else {
            EXPECT_FALSE(host->Decode(cut, out));
            EXPECT_TRUE(out.IsEmpty());
        }
        // A scrambled lossy stream may still decode to noise; it must not
        // take the worker down either way.
        host->Decode(mixed, out);
        EXPECT_EQ(host->WorkerPid(), worker);
    }
    EXPECT_TRUE(host->Decode(good, out));
    EXPECT_EQ(host->WorkerPid(), worker);
}

TEST(PluginHost, MisbehavingPluginsCostOnlyThePhoto)
{
    TempFolder folder;
    PluginHost::Options quick;
    quick.decodeTimeoutMs = 1500;
    PluginHost host(Worker, {BadDir + "/tricks.spi", BuildDir + "/kvpng.spi"}, quick);
    ASSERT_EQ(Names(host.Plugins()), "tricks.spi kvpng.spi");
    const QString good = folder.file("good.png");
    ASSERT_TRUE(WritePng(good, PngKind::Rgb));

    const struct {
        const char* trick;
        bool workerDies;
    } lies[] = {{"short-bits", false},     {"huge", false},         {"negative-width", false},
                {"zero-height", false},    {"short-header", false}, {"header-size-lies", false},
                {"palette-beyond", false}, {"bad-depth", false},    {"null-bits", false},
                {"error", false},          {"crash", true},         {"abort", true},
                {"hang", true}};
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.trick);
        const QString path = folder.write(QStringLiteral("%1.trick").arg(lie.trick), QByteArray("TRICK:") + lie.trick + "\n");
        Dib out;
        ASSERT_TRUE(host.Decode(good, out));
        const pid_t before = host.WorkerPid();
        QElapsedTimer clock;
        clock.start();
        QString error;
        EXPECT_FALSE(host.Decode(path, out, &error));
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_LT(clock.elapsed(), quick.decodeTimeoutMs + 1000);
        EXPECT_EQ(host.WorkerPid() != before, lie.workerDies) << error.toStdString();
        // The next photo opens as if nothing happened.
        EXPECT_TRUE(host.Decode(good, out));
        EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");
    }
}

// A RAW's whole sensor has longer to develop than a picture for the view:
// the same second's work is given up as a view's decode and arrives as a
// zoom's.
TEST(PluginHost, AWholeSensorHasLongerToDevelop)
{
    TempFolder folder;
    PluginHost::Options quick;
    quick.decodeTimeoutMs = 400;
    PluginHost host(Worker, {BadDir + "/tricks.spi"}, quick);
    const QString path = folder.write("second.trick", "TRICK:second\n");
    Dib out;
    EXPECT_FALSE(host.Decode(path, out));
    const DecodeDetail::Scope whole(DecodeDetail::Level::WholeSensor);
    EXPECT_TRUE(host.Decode(path, out));
    EXPECT_EQ(out.Width(), 2);
}

// Thumbnails go through a worker process of their own: a plug-in stuck on
// a strip's file does not hold up the photo the user opens, and the photo's
// worker is not the one killed when the thumbnail's runs out of time.
TEST(PluginHost, AThumbnailStuckInAPluginDoesNotHoldUpTheView)
{
    TempFolder folder;
    PluginHost::Options quick;
    quick.decodeTimeoutMs = 3000;
    PluginHost host(Worker, {BadDir + "/tricks.spi", BuildDir + "/kvpng.spi"}, quick);
    const QString good = folder.file("good.png");
    ASSERT_TRUE(WritePng(good, PngKind::Rgb));
    const QString stuck = folder.write("hang.trick", "TRICK:hang\n");
    Dib out;
    ASSERT_TRUE(host.Decode(good, out));
    const pid_t viewWorker = host.WorkerPid();

    std::atomic<bool> started = false;
    bool thumbnailDecoded = true;
    std::thread strip([&] {
        ThreadPriority::LowerCurrentThread(ThreadPriority::Background);
        Dib thumbnail;
        started = true;
        thumbnailDecoded = host.Decode(stuck, thumbnail);
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer clock;
    clock.start();
    const bool opened = host.Decode(good, out);
    const qint64 waited = clock.elapsed();
    strip.join();
    EXPECT_TRUE(opened);
    EXPECT_LT(waited, 1000) << "the view waited for the thumbnail's plug-in";
    EXPECT_FALSE(thumbnailDecoded);
    EXPECT_EQ(host.WorkerPid(), viewWorker);
    EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");
}

TEST(PluginHost, SoundPluginBitmapsArriveIntact)
{
    TempFolder folder;
    PluginHost host(Worker, {BadDir + "/tricks.spi"});
    Dib out;
    ASSERT_TRUE(host.Decode(folder.write("ok.trick", "TRICK:ok\n"), out));
    ASSERT_EQ(out.Width(), 2);
    ASSERT_EQ(out.Height(), 2);
    // Bottom-up rows: the first row given is the bottom one.
    EXPECT_EQ(out.Row(1)[2], 255);  // bottom-left red
    EXPECT_EQ(out.Row(0)[3], 255);  // top-right blue
    EXPECT_EQ(out.Row(0)[2] + out.Row(1)[3], 0);
    ASSERT_TRUE(host.Decode(folder.write("palette.trick", "TRICK:palette\n"), out));
    ASSERT_EQ(out.Width(), 3);
    const uint8_t expected[9] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Row(0)), 9), QByteArray(reinterpret_cast<const char*>(expected), 9));
}

// Each file found but not loaded is listed with a reason a user can act
// on; the plug-ins that do load are loaded all the same.
TEST(PluginHost, RefusesWhatIsNotAnImagePluginAndSaysWhy)
{
    TempFolder folder;
    folder.write("readme.spi", "This is not a plug-in.\n");
    folder.write("ifwin.spi", QByteArray("MZ\x90\0\3\0\0\0", 8) + QByteArray(120, '\0'));
    QStringList files = FindPluginFiles({BadDir});
    ASSERT_EQ(files.size(), 4);
    files << folder.file("readme.spi") << folder.file("ifwin.spi");
    PluginHost host(Worker, files);
    EXPECT_EQ(Names(host.Plugins()), "tricks.spi");
    const QString refused = Refusals(host.Refused());
    EXPECT_EQ(host.Refused().size(), 5) << refused.toStdString();
    const char* const expected[] = {
        "no_picture.spi: Susieプラグインの関数がありません",
        "archive.spi: 書庫用のプラグインです（画像用のみ使用します）",
        "crash_on_info.spi: 読み込み中に異常終了しました",
        "readme.spi: プラグインのファイルではありません",
        "ifwin.spi: Windows用のプラグインです（このシステムでは使用できません）",
    };
    for (const char* line : expected)
        EXPECT_TRUE(refused.split(u'\n').contains(QString::fromUtf8(line))) << line << "\n" << refused.toStdString();
    Dib out;
    EXPECT_TRUE(host.Decode(folder.write("ok.trick", "TRICK:ok\n"), out));
}

// A plug-in that never answers when asked who it is holds up the start only
// as long as the load limit, and the others are loaded without it.
TEST(PluginHost, APluginThatHangsWhileLoadingIsLeftOutAfterTheLimit)
{
    EXPECT_LE(PluginHost::Options{}.loadTimeoutMs, 2000);
    PluginHost::Options quick;
    quick.loadTimeoutMs = 700;
    qputenv("TRICKS_HANG_ON_INFO", "1");
    QElapsedTimer clock;
    clock.start();
    PluginHost host(Worker, {BuildDir + "/kvpng.spi", BadDir + "/tricks.spi"}, quick);
    const qint64 took = clock.elapsed();
    qunsetenv("TRICKS_HANG_ON_INFO");
    EXPECT_LT(took, quick.loadTimeoutMs + 1500);
    EXPECT_EQ(Names(host.Plugins()), "kvpng.spi");
    EXPECT_EQ(Refusals(host.Refused()).toStdString(), "tricks.spi: 応答がないため、読み込みを中止しました");
    TempFolder folder;
    const QString png = folder.file("a.png");
    ASSERT_TRUE(WritePng(png, PngKind::Rgb));
    Dib out;
    EXPECT_TRUE(host.Decode(png, out));
}

TEST(PluginHost, WithoutPluginsOrWorkerNothingDecodes)
{
    TempFolder folder;
    const QString png = folder.file("a.png");
    ASSERT_TRUE(WritePng(png, PngKind::Rgb));
    Dib out;
    PluginHost none(Worker, {});
    EXPECT_FALSE(none.Decode(png, out));
    PluginHost noWorker(folder.file("missing-worker"), OwnPlugins());
    EXPECT_TRUE(noWorker.Plugins().isEmpty());
    EXPECT_EQ(noWorker.Refused().size(), OwnPlugins().size());
    EXPECT_FALSE(noWorker.Decode(png, out));
}

TEST(PluginHost, TheWorkerAllocatesInHugePagesAndKeepsTheUsersTunables)
{
    const struct {
        const char* tunables;  // null: none set
        const char* expected;
    } cases[] = {
        {nullptr, "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"},
        {"GLIBC_TUNABLES=", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"},
        {"GLIBC_TUNABLES=glibc.malloc.check=3", "GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> from{"HOME=/home/a", "LANG=ja_JP.UTF-8"};
        if (c.tunables) from.insert(from.begin() + 1, c.tunables);
        from.push_back(nullptr);
        const std::vector<QByteArray> env = PluginWorkerEnvironment(from.data());
        ASSERT_EQ(env.size(), 3u) << (c.tunables ? c.tunables : "none");
        EXPECT_EQ(env[0], "HOME=/home/a");
        EXPECT_EQ(std::count(env.begin(), env.end(), QByteArray(c.expected)), 1) << (c.tunables ? c.tunables : "none");
        EXPECT_EQ(std::count(env.begin(), env.end(), QByteArray("LANG=ja_JP.UTF-8")), 1);
    }
}

TEST(PluginSearch, OnlyTheGivenFoldersAndOnlySpiFiles)
{
    TempFolder a, b;
    a.write("z.spi", "x");
    a.write("a.spi", "x");
    a.write("notes.txt", "x");
    a.write("sub/deep.spi", "x");
    b.write("b.spi", "x");
    // The same file reached through a second name is taken once.
    ASSERT_TRUE(QFile::link(a.file("a.spi"), b.file("alias.spi")));
    const QStringList folders = PluginFolders(a.path(), b.path(), QByteArray());
    EXPECT_EQ(folders, QStringList({a.path(), b.path()}));
    EXPECT_EQ(FindPluginFiles(folders), QStringList({a.file("a.spi"), a.file("z.spi"), b.file("b.spi")}));

    const QByteArray variable = QFile::encodeName(b.path()) + "::/nonexistent:" + QFile::encodeName(a.path());
    EXPECT_EQ(PluginFolders("/prog", "/bin", variable), QStringList({"/prog", "/bin", b.path(), "/nonexistent", a.path()}));
}

}  // namespace

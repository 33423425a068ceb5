// The copy thread of a transfer run: files copied one after another on one
// thread, each result handed back on the caller's thread in order, and a
// worker torn down mid-copy finishing that file rather than abandoning it.
#include "transfer/CopyWorker.h"

#include "CameraFixture.h"
#include "support/WindowProbe.h"

#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace Transfer;

namespace {

class CopyWorkerTest : public CameraFixture, public ::testing::Test {};

struct Delivery {
    QString to;
    bool copied = false;
    bool onCallerThread = false;
};

}  // namespace

// Each file is posted once the previous one is back, as the progress window
// does; all arrive whole, in order, on this thread, from one copying thread.
TEST_F(CopyWorkerTest, CopiesInOrderOnOneThreadAndAnswersOnTheCaller)
{
    const QStringList names{"IMG_0001.JPG", "IMG_0002.JPG", "MVI_0003.AVI", "IMG_0004.JPG"};
    for (const QString& name : names) put(camera, name, LocalTime(2004, 6, 28));
    QObject context;
    std::vector<Delivery> deliveries;
    std::set<Qt::HANDLE> copyThreads;
    std::unique_ptr<CopyWorker> worker;
    auto postNext = [&] {
        const QString name = names.value(int(deliveries.size()));
        if (!name.isEmpty()) worker->Post({camera + "/" + name, computer + "/" + name, false, {}});
    };
    worker = std::make_unique<CopyWorker>(&context, [&](const FileCopy& copy, const FileCopy::Result& result) {
        deliveries.push_back({copy.To, result.Copied, QThread::currentThread() == context.thread()});
        postNext();
    });
    postNext();
    ASSERT_TRUE(WaitUntil([&] { return deliveries.size() == size_t(names.size()); }));

    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(deliveries[i].to, computer + "/" + names[i]);
        EXPECT_TRUE(deliveries[i].copied);
        EXPECT_TRUE(deliveries[i].onCallerThread);
        EXPECT_EQ(ReadAll(computer + "/" + names[i]), ReadAll(camera + "/" + names[i]));
        EXPECT_EQ(ModifiedTime(computer + "/" + names[i]), LocalTime(2004, 6, 28));
    }
    EXPECT_EQ(tree(computer), QStringList({"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0004.JPG", "MVI_0003.AVI"}));
}

// A failed copy comes back as such (the source vanished: card pulled).
TEST_F(CopyWorkerTest, AFailedCopyIsReportedNotCopied)
{
    QObject context;
    std::optional<FileCopy::Result> got;
    CopyWorker worker(&context, [&](const FileCopy&, const FileCopy::Result& result) { got = result; });
    worker.Post({camera + "/gone.jpg", computer + "/gone.jpg", false, {}});
    ASSERT_TRUE(WaitUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->Copied);
    EXPECT_TRUE(got->FileAtFault);  // the file is missing, the disk is fine
    EXPECT_TRUE(tree(computer).isEmpty());
}

// The worker destroyed while a large file is on its way: the file is
// finished whole under its name, and its result, whose receiver is gone by
// then, is dropped instead of called.
TEST_F(CopyWorkerTest, TornDownMidCopyFinishesTheFile)
{
    const QByteArray big(64 << 20, 'm');
    put(camera, "MVI_0001.MOV", LocalTime(2004, 6, 28), big);
    bool called = false;
    {
        auto context = std::make_unique<QObject>();
        CopyWorker worker(context.get(), [&](const FileCopy&, const FileCopy::Result&) { called = true; });
        worker.Post({camera + "/MVI_0001.MOV", computer + "/MVI_0001.MOV", false, {}});
        QThread::msleep(5);  // well into the copy
    }  // worker first (it waits for the copy), then the context
    QApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(tree(computer), QStringList({"MVI_0001.MOV"}));
    EXPECT_EQ(ReadAll(computer + "/MVI_0001.MOV"), big);
}

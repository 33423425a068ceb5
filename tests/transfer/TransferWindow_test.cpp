// The transfer windows driven as a user does: the progress window with Esc
// while a file is on its way, and the main window's transfer and date-sort
// commands, judged by the files on disk and the folder shown afterwards.
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "folders/forms/FolderPanel.h"
#include "thumbnails/ThumbnailMaker.h"
#include "transfer/TransferRules.h"
#include "transfer/forms/Tensou.h"
#include "transfer/forms/Tensou2.h"
#include "transfer/forms/TensouSet.h"

#include "CameraFixture.h"
#include "platform/NativeNames.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Transfer;

namespace {

const time_t June27 = LocalTime(2004, 6, 27);
const time_t June28 = LocalTime(2004, 6, 28);

// Runs work on the first modal dialog of type T once it is up.
template <class T>
void WhenModal(std::function<void(T*)> work)
{
    QTimer::singleShot(0, [work] {
        T* dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; }))
            return;
        work(dialog);
    });
}

class TransferWindowTest : public CameraFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SettingsFile::Save(program.file("Kuvolia-ini.dat"), Settings{});
    }

    void openMainWindow()
    {
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->State.PhotoFolderPath[1] = form->State.FolderLastPath[1] = computer;
        form->State.CameraFolder[1] = camera;
        form->State.CameraName[1] = "EOS";
        form->State.StartupDone = true;
        form->show();
        form->Folders().Navigator().SelectPhotoFolder(1);
        QApplication::processEvents();
    }

    QString photo(const QString& folder, const QString& name, time_t modified)
    {
        const QString path = folder + "/" + name;
        Dib d(64, 48);
        d.Fill(90, 120, 150);
        EXPECT_TRUE(JpegCodec::EncodeToFile(path, d, 90));
        return put(folder, name, modified, ReadAll(path));
    }

    TempFolder program, runtime;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

// Esc while a large file is being copied: the window stays until that file
// is whole at the destination, then closes; no later file is started.
TEST_F(TransferWindowTest, EscWaitsForTheFileOnItsWay)
{
    const QByteArray big(64 << 20, 'b');
    put(camera, "big.jpg", June28, big);
    state->TransferMakeDateFolders = 0;
    Engine engine(*state, Mode::ToComputer, camera, computer);
    TTensou2Form progress(engine);
    bool stayedOpen = false;
    QString countLine;
    QTimer::singleShot(0, [&] {
        if (!WaitUntil([&] { return progress.Copying(); }, 10000)) return;
        countLine = progress.MaisuLbl->text();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&progress, &esc);
        stayedOpen = progress.isVisible();
    });
    const int result = progress.exec();

    EXPECT_TRUE(stayedOpen) << "closed while the file was still being copied";
    EXPECT_EQ(countLine, "あと１枚です 「big.jpg」を転送");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(tree(computer), QStringList({"big.jpg"}));
    EXPECT_EQ(ReadAll(computer + "/big.jpg"), big);
}

// The whole run without questions: the window closes by itself with a full
// bar, and the caption steps while it runs.
TEST_F(TransferWindowTest, ProgressWindowRunsToTheEnd)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) put(camera, name, June28);
    state->TransferMakeDateFolders = 1;
    Engine engine(*state, Mode::ToComputer, camera, computer);
    TTensou2Form progress(engine);
    EXPECT_EQ(progress.exec(), 1);
    EXPECT_EQ(tree(computer), QStringList({"04-0628/a.jpg", "04-0628/b.jpg", "04-0628/c.jpg"}));
    EXPECT_EQ(progress.ProgressBar->value(), 100);
    EXPECT_EQ(engine.Remaining, 0);
}

// Camera 1 into the selected folder through the menu item: the options
// dialog shows where from and where to, the photos land in date folders and
// the main window opens the folder of the earliest photo.
TEST_F(TransferWindowTest, MenuTransferOpensTheEarliestDateFolder)
{
    photo(camera, "IMG_0002.JPG", June28);
    photo(camera, "IMG_0001.JPG", June27);
    openMainWindow();
    form->State.TransferMovies = 0;
    QStringList lines;
    WhenModal<TTensouForm>([&](TTensouForm* dialog) {
        lines << dialog->TensouLbl1->text() << dialog->TensouLbl2->text();
        lines << (dialog->MakeFolderChk->isEnabled() ? "date folders on" : "date folders off");
        dialog->HyoujunBtn->click();  // all three checked: movies too
        dialog->JikkouBtn->click();
    });
    form->Run(CommandId::TensouDtoPCMenu1);
    WaitForOpen(*form);

    EXPECT_EQ(lines.value(0), "「EOS」から");
    EXPECT_TRUE(lines.value(1).startsWith("「") && lines.value(1).endsWith("photos」へ")) << lines.value(1);
    EXPECT_EQ(lines.value(2), "date folders on");
    EXPECT_EQ(tree(computer), QStringList({"04-0627/IMG_0001.JPG", "04-0628/IMG_0002.JPG"}));
    EXPECT_EQ(form->State.CurrentFolder, computer + "/04-0627");
    EXPECT_EQ(form->State.FolderLastPath[1], computer + "/04-0627");
    EXPECT_EQ(form->State.DisplayedPhoto, "IMG_0001.JPG");
    EXPECT_EQ(form->State.TransferMovies, 1) << "the options of the dialog are kept";
    EXPECT_TRUE(form->State.CommandsEnabled);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The menu marks follow the camera's folder at the moment the menu opens;
// an unplugged camera's item explains itself and copies nothing.
TEST_F(TransferWindowTest, MarksAndAnUnpluggedCamera)
{
    openMainWindow();
    QMenu* menu = form->MenuItem("TensouMenu")->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_EQ(form->MenuItem("TensouDtoPCMenu1")->text(), "◎「EOS」→選択中フォルダ");
    EXPECT_EQ(form->MenuItem("TensouPCtoDMenu2")->text(), "×選択中フォルダ→「デジタルカメラ２」");

    ASSERT_TRUE(QDir().rename(file("card"), file("unplugged")));
    emit menu->aboutToShow();
    EXPECT_EQ(form->MenuItem("TensouDtoPCMenu1")->text(), "×「EOS」→選択中フォルダ");
    form->Run(CommandId::TensouDtoPCMenu1);
    WaitForOpen(*form);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].value(0), "設定したフォルダがデジタルカメラ上に見つかりません。");
}

// A camera without a folder opens the settings first; cancelling ends the
// command. Choosing a folder there names the camera after it.
TEST_F(TransferWindowTest, CameraWithoutFolderAsksForOne)
{
    openMainWindow();
    bool asked = false;
    WhenModal<TTensouSetForm>([&](TTensouSetForm* dialog) {
        asked = true;
        dialog->CancelBtn->click();
    });
    form->Run(CommandId::TensouDtoPCMenu2);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(form->State.CameraFolder[2].isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    QStringList seen;
    dialogs.paths = {camera};
    WhenModal<TTensouSetForm>([&](TTensouSetForm* dialog) {
        dialog->FolderBtn[2]->click();
        seen << dialog->CameraEdit[2]->text() << dialog->FolderEdit[2]->text();
        dialog->ClearBtn[3]->click();
        dialog->KetteiBtn->click();
    });
    form->Run(CommandId::TensouSetteiMenu);
    EXPECT_EQ(seen, QStringList({"100CANON", camera}));
    EXPECT_EQ(form->State.CameraName[2], "100CANON");
    EXPECT_EQ(form->State.CameraFolder[2], camera);
    Settings saved;
    ASSERT_TRUE(SettingsFile::Load(program.file("Kuvolia-ini.dat"), saved));
    EXPECT_EQ(saved.CameraFolder[2], camera);
    EXPECT_EQ(form->MenuItem("TensouDtoPCMenu2")->text(), "◎「100CANON」→選択中フォルダ");
}

// Sorting the selected folder: a locked photo goes too, the displayed photo
// is let go before it moves, the user's options come back unchanged.
TEST_F(TransferWindowTest, SortIntoDateFolders)
{
    photo(computer, "b.jpg", June28);
    const QString locked = photo(computer, "a.jpg", June27);
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    openMainWindow();
    form->OpenPhoto(1);
    WaitForOpen(*form);
    ASSERT_FALSE(form->State.DisplayedPhoto.isEmpty());
    form->State.TransferLockedPhotos = 0;
    form->State.TransferMovies = 0;
    form->State.TransferMakeDateFolders = 0;
    dialogs.answers = {1};
    form->Run(CommandId::MakeFolderMenu);
    WaitForOpen(*form);

    ASSERT_GE(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].value(0), "選択中フォルダ「photos」");
    EXPECT_EQ(tree(computer), QStringList({"04-0627/a.jpg", "04-0628/b.jpg"}));
    EXPECT_EQ(form->State.CurrentFolder, computer + "/04-0627");
    EXPECT_EQ(form->State.DisplayedPhoto, "a.jpg");
    EXPECT_EQ(form->State.TransferLockedPhotos + form->State.TransferMovies + form->State.TransferMakeDateFolders, 0);
}

// An open help window steps aside for the camera settings and is back both
// while the dialog is up and after it has closed.
TEST_F(TransferWindowTest, HelpWindowComesBackOverTheCameraSettings)
{
    openMainWindow();
    QWidget* help = form->HelpForm();
    help->show();
    bool shownWhileUp = false;
    WhenModal<TTensouSetForm>([&](TTensouSetForm* dialog) {
        shownWhileUp = WaitUntil([&] { return help->isVisible(); }, 2000);
        dialog->CancelBtn->click();
    });
    form->Run(CommandId::TensouSetteiMenu);
    EXPECT_TRUE(shownWhileUp);
    EXPECT_TRUE(help->isVisible());
}

// A macOS resource-fork file with a photo name ("._IMG_0001.JPG") is no
// photo: it stays on the card, and the real photo is the one opened
// afterwards, without a read-error message.
TEST_F(TransferWindowTest, ResourceForkFileIsNotTransferred)
{
    photo(camera, "IMG_0001.JPG", June28);
    QByteArray fork("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24);
    fork.append(4072, '\0');
    put(camera, "._IMG_0001.JPG", June27, fork);
    openMainWindow();
    form->State.TransferMakeDateFolders = 0;
    form->State.SortOrder = 1;  // by name: the "._" file would sort first
    WhenModal<TTensouForm>([](TTensouForm* dialog) { dialog->JikkouBtn->click(); });
    form->Run(CommandId::TensouDtoPCMenu1);
    WaitForOpen(*form);

    EXPECT_EQ(tree(computer), QStringList({"IMG_0001.JPG"}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(" ").toStdString();
    EXPECT_EQ(form->State.DisplayedPhoto, "IMG_0001.JPG");
}

// The card of the report: one photo named in CP932 bytes among others.
// Every photo arrives under its own bytes, nothing speaks of a full disk,
// and the CP932 photo opens from the list like the others.
TEST_F(TransferWindowTest, PhotoNamedInCp932IsTransferredAndOpens)
{
    const QByteArray cp932 = "\x83\x4A\x83\x81\x83\x89.JPG";  // "カメラ.JPG"
    photo(camera, "A_FIRST.JPG", June28);
    photo(camera, "Z_LAST.JPG", June28);
    photo(camera, "写真.JPG", June28);
    const QString staged = photo(camera, "staged.JPG", June27);
    const QByteArray card = QFile::encodeName(camera);
    ASSERT_EQ(::rename(QFile::encodeName(staged).constData(), (card + "/" + cp932).constData()), 0);
    openMainWindow();
    form->State.TransferMakeDateFolders = 1;
    WhenModal<TTensouForm>([](TTensouForm* dialog) { dialog->JikkouBtn->click(); });
    form->Run(CommandId::TensouDtoPCMenu1);
    WaitForOpen(*form);

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(" ").toStdString();
    EXPECT_EQ(form->State.CurrentFolder, computer + "/04-0627");  // the earliest photo's day
    EXPECT_EQ(NativeName(form->State.DisplayedPhoto), cp932);
    EXPECT_NE(form->State.SourceImage.Width(), 0);
    EXPECT_EQ(Control<QLabel>(*form, "FileNameLbl")->text(), "カメラ");  // read as CP932, as the camera wrote it
    ASSERT_EQ(form->State.PhotoCount, 1);
    EXPECT_TRUE(MakeThumbnail(form->State, 1, {}).Produced);
    const QString moved = NameFromNative(QFile::encodeName(computer) + "/04-0627/" + cp932);
    struct stat info {};
    EXPECT_EQ(::stat(NativeName(moved).constData(), &info), 0);
    for (const QByteArray& folder : {card, QFile::encodeName(computer + "/04-0627")})
        ::unlink((folder + "/" + cp932).constData());  // Qt cannot remove the name with the folder
}

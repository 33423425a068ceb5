// Camera transfer and sorting into date folders from the main window: the
// menu items and their captions, handed to the transfer flow.
#include "app/forms/FileFlow.h"
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "folders/forms/FolderPanel.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "transfer/forms/TransferFlow.h"

#include <QAction>
#include <QMenu>

namespace {

class MainTransferHost : public TransferFlow::Host {
public:
    // Forwards each request of the transfer flow to the main window; releasing the displayed photo
    // goes through the callback given here.
    MainTransferHost(TMainForm& form, std::function<void()> releaseDisplayed)
        : form_(form), release_(std::move(releaseDisplayed))
    {
    }
    void ShowPhotoFolderTree(int n) override { form_.Folders().Navigator().ShowPhotoFolderTree(n); }
    void DrawStrip(int direction, bool refresh) override { form_.Strip().DrawStrip(direction, refresh); }
    void OpenPhoto(int index) override { form_.OpenPhoto(index); }
    void SaveSettings() override { form_.SaveSettings(); }
    QAction* MenuItem(const QString& name) const override { return form_.MenuItem(name); }
    QWidget* HelpWindow() const override { return form_.HelpForm(); }
    void ReleaseDisplayedPhoto() override { release_(); }

private:
    TMainForm& form_;
    std::function<void()> release_;
};

}  // namespace

void TMainForm::RegisterTransferCommands(FileFlow& files)
{
    // The callback keeps files by reference, so that FileFlow must outlive the transfer flow,
    // which is created with this window as its parent.
    auto host = std::make_unique<MainTransferHost>(*this, [&files] { files.ReleaseDisplayedPhoto(); });
    transfer_ = new TransferFlow(State, this, std::move(host));
    using enum CommandId;
    // Slot n (1..3) maps to element n - 1; each slot gets a to-computer command (false) and a
    // to-camera command (true).
    const CommandId toComputer[] = {TensouDtoPCMenu1, TensouDtoPCMenu2, TensouDtoPCMenu3};
    const CommandId toCamera[] = {TensouPCtoDMenu1, TensouPCtoDMenu2, TensouPCtoDMenu3};
    for (int n = 1; n <= 3; ++n) {
        On(toComputer[n - 1], [this, n](const Invocation&) { transfer_->Transfer(n, false); });
        On(toCamera[n - 1], [this, n](const Invocation&) { transfer_->Transfer(n, true); });
    }
    On(TensouSetteiMenu, [this](const Invocation&) { transfer_->CameraSettings(); });
    On(MakeFolderMenu, [this](const Invocation&) { transfer_->SortByDate(); });
    // The marks say whether each camera is there at the moment the menu opens.
    if (QMenu* menu = MenuItem(QStringLiteral("TensouMenu"))->menu())
        connect(menu, &QMenu::aboutToShow, transfer_, &TransferFlow::RefreshCaptions);
}

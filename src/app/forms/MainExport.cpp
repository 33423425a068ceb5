// The displayed picture saved as a new JPEG or BMP file.
#include "app/forms/Main.h"
#include "platform/DialogService.h"

// With no photo displayed, shows a multi-line note on what the menu is for and returns; only a
// displayed photo reaches SaveAsImageCommand.
void TMainForm::ExportMenuCommand()
{
    if (!State.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("このメニューは、現在表示されている写真を"),
                          QStringLiteral("表示されているままのサイズ・状態で別保存したいとき"),
                          QStringLiteral("に使います。"), QStringLiteral("鑑賞用には「Kuvo形式（.kvo）」"),
                          QStringLiteral("メール添付用やホームページ用には「JPEG形式」で"),
                          QStringLiteral("の保存が便利です。")});
        return;
    }
    SaveAsImageCommand();
}

void TMainForm::SaveAsImageCommand() {}

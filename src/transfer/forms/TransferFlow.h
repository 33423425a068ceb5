#pragma once
// How the main window reaches the camera transfer: the menu captions, the
// camera settings, a transfer with one camera in either direction, and the
// date sort of the selected folder. Each run goes through the options
// dialog (not for the sort), the progress window and, into the computer,
// the photos shown afterwards.

#include "transfer/TransferSetup.h"

#include <QObject>
#include <memory>

class QAction;
class QWidget;
struct ViewerState;

class TransferFlow : public QObject {
    Q_OBJECT
public:
    // What the flow needs of the main window besides the state.
    class Host : public Transfer::AfterTransferView {
    public:
        virtual void SaveSettings() = 0;
        virtual QAction* MenuItem(const QString& name) const = 0;
        virtual QWidget* HelpWindow() const = 0;
        // The photo on view is about to move: let it go.
        virtual void ReleaseDisplayedPhoto() = 0;
    };

    TransferFlow(ViewerState& state, QWidget* mainWindow, std::unique_ptr<Host> host);
    ~TransferFlow() override;

    // The six transfer items: each camera's name and ◎/× mark as of now.
    void RefreshCaptions();
    // "（設定）": true when the dialog was closed with 決定.
    bool CameraSettings();
    void Transfer(int camera, bool toCamera);
    // "「ファイル日付」フォルダへ振り分け".
    void SortByDate();

private:
    void Run(Transfer::Engine& engine);

    ViewerState& state_;
    QWidget* main_;
    std::unique_ptr<Host> host_;
};

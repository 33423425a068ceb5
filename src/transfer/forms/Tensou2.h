#pragma once
// The progress window of a transfer run: one file per tick of its transfer
// timer, the count line and bar, the caption's dots, and キャンセル or Esc
// taken between files. The bytes of a file are copied on a worker thread
// while the window stays live; questions and messages stay on this thread.

#include "transfer/TransferEngine.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class TTensou2Form : public QDialog {
    Q_OBJECT
public:
    TTensou2Form(Transfer::Engine& engine, QWidget* parent = nullptr);
    ~TTensou2Form() override;

    QLabel* MaisuLbl = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTimer TensouTimer, CaptionTimer;

    // A file's bytes are being copied right now.
    bool Copying() const { return worker_ != nullptr; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FirstActivation();
    void TransferTick();
    void CopyFinished();
    void CaptionTick();
    void Close(int result);

    Transfer::Engine& engine_;
    QThread* worker_ = nullptr;
    Transfer::FileCopy copy_;
    std::shared_ptr<Transfer::FileCopy::Result> result_;
    int captionStep_ = 0;
    bool activated_ = false;
    bool busyCursor_ = false;
};

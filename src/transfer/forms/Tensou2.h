#pragma once
// The progress window of a transfer run: one file per tick of its transfer
// timer, the count line and bar, the caption's dots, and キャンセル or Esc
// taken between files. The bytes of each file are copied on the run's one
// worker thread while the window stays live; questions and messages stay on
// this thread.

#include "transfer/CopyWorker.h"
#include "transfer/TransferEngine.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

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
    bool Copying() const { return copying_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FirstActivation();
    void TransferTick();
    void CopyFinished(const Transfer::FileCopy& copy, const Transfer::FileCopy::Result& result);
    void CaptionTick();
    void Close(int result);

    Transfer::Engine& engine_;
    std::unique_ptr<Transfer::CopyWorker> worker_;  // made at the first activation
    bool copying_ = false;
    int captionStep_ = 0;
    bool activated_ = false;
    bool busyCursor_ = false;
};

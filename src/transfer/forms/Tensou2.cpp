/*
 * Runs a transfer from its progress window. The first show queues FirstActivation once; it sets
 * the busy cursor, creates the copy worker, starts the engine and fires the zero-interval
 * single-shot TensouTimer. Each TransferTick shows the count and bar, asks the engine for the next
 * step and either re-arms the timer or posts a copy, and CopyFinished hands the result back to the
 * engine and re-arms it. Cancelling sets engine_.Cancel and closes at once only when no copy is in
 * flight. Close stops both timers, restores the cursor and ends the dialog with 1 when finished or
 * 2 when cancelled.
 */
#include "transfer/forms/Tensou2.h"

#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"
#include "transfer/TransferRules.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TTensou2Form::TTensou2Form(Transfer::Engine& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("Tensou2Form"));
    Apply(this, QStringLiteral("転送しています。"), 400, 130);
    MaisuLbl = Label(this, "MaisuLbl", QString(), {12, 12, 376, 22}, 15);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(12, 42, 376, 18);
    Label(this, "", QStringLiteral("「ESC」キーでも、途中で転送をキャンセルできます。"), {12, 68, 376, 18});
    CancelBtn = CancelButton(this, {304, 94, 84, 26});
    // The next file starts as soon as the window is free: no pause per file.
    TensouTimer.setInterval(0);
    // Single shot: the tick is re-armed by TransferTick or CopyFinished, so at most one tick is
    // pending and none comes while a copy runs.
    TensouTimer.setSingleShot(true);
    CaptionTimer.setInterval(500);
    connect(&TensouTimer, &QTimer::timeout, this, &TTensou2Form::TransferTick);
    connect(&CaptionTimer, &QTimer::timeout, this, &TTensou2Form::CaptionTick);
}

TTensou2Form::~TTensou2Form()
{
    worker_.reset();  // the file on its way is finished first
    // Restored here only if Close has not already done so, keeping the override cursor stack
    // balanced.
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

void TTensou2Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
    setWindowTitle(QStringLiteral("転送しています。"));
    ProgressBar->setValue(0);
    // showEvent runs again whenever the window is re-shown; activated_ limits the start to the
    // first time.
    if (!activated_) {
        activated_ = true;
        // Deferred through the event loop so the window is on screen and painted before the run
        // begins.
        QTimer::singleShot(0, this, &TTensou2Form::FirstActivation);
    }
}

void TTensou2Form::FirstActivation()
{
    if (!isVisible()) return;  // cancelled before the run began
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyCursor_ = true;
    CaptionTimer.start();
    // The engine calls this hook; it sets the busy cursor again and repaints this window and its
    // parent.
    engine_.AfterQuestion = [this] {
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        repaint();
        if (parentWidget()) parentWidget()->repaint();
    };
    // The worker is owned by this form and reset in the destructor, so its callback into this form
    // cannot outlive it.
    worker_ = std::make_unique<Transfer::CopyWorker>(
        this, [this](const Transfer::FileCopy& copy, const Transfer::FileCopy::Result& result) {
            CopyFinished(copy, result);
        });
    engine_.Start();
    TensouTimer.start();
}

void TTensou2Form::TransferTick()
{
    TensouTimer.stop();
    // Returns through Close with 2 if the run was cancelled, else 1; reject relies on this path to
    // close after a copy that was in flight.
    if (engine_.Finished()) return Close(engine_.Cancel ? 2 : 1);
    MaisuLbl->setText(Transfer::CountLine(engine_.Remaining, engine_.CurrentName()));
    ProgressBar->setValue(Transfer::ProgressPercent(engine_.Remaining, engine_.Total));
    // The label and the bar are painted by the event loop while the file is copied.
    const Transfer::Engine::Step step = engine_.BeginFile();
    // Any step that is not a copy ends here and the next tick follows at once.
    if (step.Kind != Transfer::Engine::StepKind::Copy) return TensouTimer.start();
    // copying_ stays true until CopyFinished, so a cancel in between only marks the engine.
    copying_ = true;
    worker_->Post(step.Copy);
}

void TTensou2Form::CopyFinished(const Transfer::FileCopy& copy, const Transfer::FileCopy::Result& result)
{
    copying_ = false;
    engine_.FinishFile(copy, result);
    // The timer is re-armed only after the result is handed back, keeping one file in progress at
    // a time.
    TensouTimer.start();
}

void TTensou2Form::CaptionTick()
{
    // captionStep_ only grows; CaptionStep turns it into the title text.
    setWindowTitle(Transfer::CaptionStep(captionStep_++));
    repaint();
}

void TTensou2Form::reject()
{
    // The file on its way is finished first; the next tick closes.
    engine_.Cancel = true;
    // With no copy in flight nothing would come back to tick, so the dialog closes now with 2.
    if (!Copying()) Close(2);
}

void TTensou2Form::Close(int result)
{
    TensouTimer.stop();
    CaptionTimer.stop();
    // Cleared so the destructor does not restore the cursor a second time.
    if (busyCursor_) QApplication::restoreOverrideCursor();
    busyCursor_ = false;
    done(result);
}

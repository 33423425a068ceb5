#pragma once
// The help window: one heading and one read-only text, kept for the whole run
// and only shown and hidden.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* mainWindow);

    // Shows a help text: heading and file (CP932 or UTF-8). When the same
    // heading is already showing and keepIfShown is set, the window is only
    // brought forward, keeping the reader's place.
    void ShowText(const QString& heading, const QString& path, bool keepIfShown);

    QLabel* HelpLbl;
    QPlainTextEdit* HelpMem;
    QPushButton* TojiruBtn;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* mainWindow_;
    bool placed_ = false;
};

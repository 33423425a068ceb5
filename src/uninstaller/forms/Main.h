#pragma once
// The uninstaller's only window: asks the user to wait while the viewer's
// files are removed, then closes by itself.

#include <QWidget>

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QString programFolder);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString programFolder_;
    bool activated_ = false;
};

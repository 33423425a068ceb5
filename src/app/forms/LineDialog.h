#pragma once
// The common design of the program's message, confirmation and choice
// dialogs: green, white bold text lines on a 24-pixel grid, buttons below.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <vector>

class LineDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LineLeft = 12;
    static constexpr int LineTop = 10;
    static constexpr int LineStep = 24;
    static constexpr int DesignWidth = 400;
    static constexpr int ButtonWidth = 70;
    static constexpr int ButtonHeight = 23;

    LineDialog(const QString& caption, int maxLines, const QStringList& lines);

    int LineCount() const { return lineCount_; }
    // Line label k (1-based), as M1Lbl..M12Lbl.
    QLabel* LineLabel(int k) const { return labels_[k - 1]; }

protected:
    QPushButton* AddButton(const QString& caption, int result, int left, int top);
    // Client size: the design width, widened for long lines.
    void SetClientHeight(int height);
    // How far buttons designed for the 400-pixel form move right.
    int WidthExtra() const { return clientWidth_ - DesignWidth; }
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QLabel*> labels_;
    int lineCount_;
    int clientWidth_;
};

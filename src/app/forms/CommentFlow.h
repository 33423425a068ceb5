#pragma once
// The comment drawn over the view: one small image per pane lying over the
// view, the display switch and the position commands.

#include <QObject>

class TMainForm;

class CommentFlow : public QObject {
    Q_OBJECT
public:
    // Registers the comment menu commands and keys.
    explicit CommentFlow(TMainForm& form);

    // Every pane's comment drawn again (or hidden) for the photos on view.
    void RedrawAll();

private:
    void Draw(int pane);
    void SetDisplay(bool on);
    void SetPosition(int position);
    void StepPosition();

    TMainForm& f_;
};

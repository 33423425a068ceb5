#pragma once
// The brightness and contrast dialog: two track bars with a live preview of
// the displayed photo (the same part of it when zoomed). The preview base
// is rendered once without brightness, contrast or effect; every change
// only re-colours it.

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/ZoomState.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <functional>

class DibView;

class TAkarusaForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int PreviewWidth = 320, PreviewHeight = 240;

    // Opens on the shared state: saves the view, renders the preview base.
    // `rerenderMain` draws the main view again when the dialog closes.
    TAkarusaForm(ViewerState& state, DisplayState& display, ZoomView& zoom,
                 std::function<void()> rerenderMain, QWidget* parent = nullptr);
    ~TAkarusaForm() override;

    int DialogBrightness = 0;
    int DialogContrast = 256;

    QSlider *AkarusaBar = nullptr, *ContrastBar = nullptr;
    QLabel *AkarusaLbl = nullptr, *ContrastLbl = nullptr;
    QPushButton *AClearBtn = nullptr, *CClearBtn = nullptr, *AHelpBtn = nullptr,
                *CHelpBtn = nullptr, *KetteiBtn = nullptr, *CancelBtn = nullptr;
    DibView* PreviewImg = nullptr;

    // How many times the preview was coloured (a held key must not pile them up).
    int PreviewCount() const { return previewCount_; }

    static QString BrightnessLabel(int value);  // after a bar change: "+12→"
    static QString ContrastLabel(int value);    // " 256→"

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void RenderPreviewBase();
    void LivePreview();
    void StepBar(QSlider* bar, int delta);
    void DrainInput();
    void Close(bool accepted);

    ViewerState& state_;
    DisplayState& display_;
    ZoomView& zoom_;
    std::function<void()> rerenderMain_;
    // The view state the preview borrows, given back on closing.
    int savedViewWidth_, savedViewHeight_, savedPercent_, savedFocusX_, savedFocusY_;
    double savedRatio_ = 1.0;
    double savedScale_;
    ZoomView savedZoom_;
    bool settingBars_ = false;
    bool draining_ = false;
    bool closed_ = false;
    int previewCount_ = 0;
};

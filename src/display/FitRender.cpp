/*
 * Reduces a fitted render to a FitKey and draws from it. FitViewOf takes the view's settings,
 * FitKeyFor merges them with a photo's edits under the mode rules, FitOf derives the geometry, and
 * DrawFitFrame and DrawFitPicture render from the source and the key alone. Because of that, two
 * equal keys over the same source give the same pixels, which lets a picture drawn ahead stand in
 * for a render on the spot.
 */
#include "display/FitRender.h"

#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/Resample.h"

#include <memory>

FitView FitViewOf(const ViewerState& s, int width, int height)
{
    return FitView{width, height, s.QualityMode, s.WideMode, s.GlobalEffect, s.GlobalSharpness,
                   s.AdjustPreviewActive};
}

FitKey FitKeyFor(const FitView& view, const PhotoEditState& edits, const Dib& source, bool mirrored)
{
    FitKey key;
    key.Width = view.Width;
    key.Height = view.Height;
    key.SourceWidth = source.Width();
    key.SourceHeight = source.Height();
    key.Rotation = edits.PhotoRotation;
    key.Mirrored = mirrored;
    key.Nearest = view.QualityMode == 1;
    key.Wide = view.Wide;
    // The photo's own effect wins; 0 falls back to the view's global effect.
    int effect = edits.PhotoEffect != 0 ? edits.PhotoEffect : view.GlobalEffect;
    // Brightness 0 with contrast 256 counts as unadjusted.
    bool adjusted = !(edits.PhotoBrightness == 0 && edits.PhotoContrast == 256);
    if (view.AdjustPreview) {  // the dialog applies its own values to the preview
        effect = EffectNormal;
        adjusted = false;
    }
    if (key.Nearest) effect = EffectNormal;  // fast mode has no colour effects
    key.Adjusted = adjusted;
    key.Effect = effect;
    // Values are copied only when adjusted, so every unadjusted key keeps 0 and 256 and compares
    // equal whatever the edits held.
    if (adjusted) {
        key.Brightness = edits.PhotoBrightness;
        key.Contrast = edits.PhotoContrast;
    }
    const int sharpness = edits.PhotoSharpness != 0 ? edits.PhotoSharpness : view.GlobalSharpness;
    // Negative sharpness becomes 0 (e.g. -3 gives 0), and fast mode always gets 0.
    key.Sharpness = key.Nearest ? 0 : std::max(sharpness, 0);
    return key;
}

FitKey FitKeyOf(const ViewerState& s, int width, int height)
{
    // The state stands as its own edits, with its decoded source and mirroring.
    return FitKeyFor(FitViewOf(s, width, height), s, s.SourceImage, s.SourceMirrored);
}

FitGeometry FitOf(const FitKey& key)
{
    // Rotations 1 and 255 are quarter turns, so the sides swap: a 4000 x 3000 source fits as 3000
    // x 4000.
    const bool quarterTurn = key.Rotation == 1 || key.Rotation == 255;
    const int width = quarterTurn ? key.SourceHeight : key.SourceWidth;
    const int height = quarterTurn ? key.SourceWidth : key.SourceHeight;
    return ComputeFit(width, height, key.Width, key.Height, key.Wide);
}

void DrawFitFrame(const Dib& source, const FitKey& key, Dib& frame)
{
    frame.SetSize(key.Width, key.Height);
    std::unique_ptr<ChannelTable> table;
    // The colour table is built only when something changes colour; otherwise RenderFitted gets
    // null.
    if (key.Adjusted || key.Effect != EffectNormal)
        table = std::make_unique<ChannelTable>(MakeColourParams(key.Brightness, key.Contrast, key.Effect));
    RenderFitted(source, key.Rotation, FitOf(key), key.Nearest, table.get(), frame);
}

void DrawFitPicture(const Dib& source, const FitKey& key, FitPicture& out)
{
    out.Key = key;
    DrawFitFrame(source, key, out.Frame);
    // The frame stays unsharpened for the histogram; only the copy is sharpened.
    out.Picture = out.Frame;
    ApplySharpness(out.Picture, 0, 0, key.Width, key.Height, key.Sharpness);
    out.Drawn = true;
}

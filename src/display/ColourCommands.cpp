#include "display/ColourCommands.h"

#include "app/ViewerState.h"
#include "decode/ColourManagement.h"
#include "decode/DecoderRouting.h"
#include "decode/Decoders.h"
#include "display/CameraOrientation.h"

#include <QFileInfo>

Effects ToggleColourManagement(ViewerState& state)
{
    state.ColourManagementOn = !state.ColourManagementOn;
    ColourManagement::SetEnabled(state.ColourManagementOn);
    Effects result{.Done = true, .SaveSettings = true, .RedrawStrip = state.StripDirection};
    for (int i = 1; i <= state.PhotoCount; ++i) state.PhotoList[i].ThumbLoaded = false;
    if (!state.PhotoDisplayed()) return result;
    result.Render = Rerender::View;  // panorama panes are decoded again by the render
    if (state.PanoramaMode != 0) return result;
    const QString path = state.DisplayedFolder + u'/' + state.DisplayedPhoto;
    Dib again;
    if (!DecodePhoto(path, PhotoExtension(QFileInfo(path).fileName()), again, InstalledPluginRouting()))
        return result;  // gone meanwhile: the picture on view stays
    state.SourceImage = std::move(again);
    state.SourceIsWholeSensor = false;  // a RAW's stand-in again, until the zoom asks anew
    CameraOrientation::TakeOrientationOf(state, path);  // the camera's flip, again
    return result;
}

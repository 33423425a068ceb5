#pragma once
// The colours the JPEG XL plug-in asks of libjxl: a picture stored as XYB may
// be given in any colour space, and sRGB is what the viewer shows; one that
// keeps its original profile comes as stored. The colour-space reader asks
// libjxl the same, so that it learns the space of the pixels the plug-in
// gives and the picture is converted exactly once.

#include <jxl/decode.h>

namespace JxlColour {

inline void PreferSrgb(JxlDecoder* dec, bool grey)
{
    JxlColorEncoding srgb{};
    srgb.color_space = grey ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
    srgb.white_point = JXL_WHITE_POINT_D65;
    srgb.primaries = JXL_PRIMARIES_SRGB;
    srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    srgb.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
    JxlDecoderSetPreferredColorProfile(dec, &srgb);
}

}  // namespace JxlColour

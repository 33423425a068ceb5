// libFuzzer target of the Kvo file reader: the text decoding, the parser, and
// what is done with the values read (the zoom they give, writing them back).
#include "FuzzInput.h"

#include "kvo/KvoFile.h"
#include "platform/TextFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = TextFile::SplitLines(TextFile::Decode(FuzzBytes(data, size)));
    const KvoState state = ParseKvoLines(lines);
    KvoZoomFor(state.ZoomRatio, 4000, 3000, 800, 60'000'000);
    KvoZoomFor(state.ZoomRatio, 1, 65535, 1, 1);
    // What is written back must read back as the same state; the ratio is
    // written with 15 significant digits, so it may differ in the last bits.
    KvoState again = ParseKvoLines(KvoLines(state));
    if (std::fabs(again.ZoomRatio - state.ZoomRatio) <= 1e-13 * state.ZoomRatio)
        again.ZoomRatio = state.ZoomRatio;
    if (!(again == state)) std::abort();
    return 0;
}

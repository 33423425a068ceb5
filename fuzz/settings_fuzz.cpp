// libFuzzer target of the settings file reader.
#include "FuzzInput.h"

#include "app/Settings.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = TextFile::SplitLines(TextFile::Decode(FuzzBytes(data, size)));
    Settings settings;
    SettingsFile::FromLines(lines, settings);
    // What is written back must read back as the same lines.
    const QStringList written = SettingsFile::ToLines(settings);
    Settings again;
    SettingsFile::FromLines(written, again);
    if (SettingsFile::ToLines(again) != written) std::abort();
    return 0;
}

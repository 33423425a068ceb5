#include "platform/NativeNames.h"

#include <gtest/gtest.h>

// Every byte string comes back from its name unchanged, whatever is wrong
// with it as UTF-8; valid UTF-8 reads as itself.
TEST(NativeNames, EveryByteStringRoundTrips)
{
    const struct { const char* label; QByteArray bytes; } cases[] = {
        {"ASCII", "IMG_0001.JPG"},
        {"UTF-8", "写真.JPG"},
        {"CP932", "\x83\x4A\x83\x81\x83\x89.JPG"},
        {"stray continuation", "a\x80z"},
        {"cut-off lead byte", "photo\xE5\x86"},
        {"overlong slash", "a\xC0\xAF" "b"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"escape spelled as UTF-8 bytes", "\xED\xB2\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"four-byte character then a stray byte", "\xF0\x9F\x93\xB7\xFF"},
        {"every high byte", [] {
             QByteArray all;
             for (int b = 0x80; b <= 0xFF; ++b) all += char(b);
             return all;
         }()},
    };
    for (const auto& c : cases) {
        const QString name = NameFromNative(c.bytes);
        EXPECT_EQ(NativeName(name), c.bytes) << c.label;
        EXPECT_EQ(HasRawBytes(name), c.bytes != QString::fromUtf8(c.bytes).toUtf8()) << c.label;
    }
    EXPECT_EQ(NameFromNative("写真.JPG"), QStringLiteral("写真.JPG"));
    EXPECT_EQ(NameFromNative("\xF0\x9F\x93\xB7"), QStringLiteral("\U0001F4F7"));
}

// A name that is not UTF-8 shows as CP932 when it reads as CP932, one path
// component at a time; what is not CP932 either shows as U+FFFD.
TEST(NativeNames, DisplayNameReadsCp932Components)
{
    EXPECT_EQ(DisplayName(NameFromNative("\x83\x4A\x83\x81\x83\x89.JPG")), QStringLiteral("カメラ.JPG"));
    EXPECT_EQ(DisplayName(NameFromNative("/写真/\x83\x4A\x83\x81\x83\x89.JPG")), QStringLiteral("/写真/カメラ.JPG"));
    EXPECT_EQ(DisplayName(NameFromNative("a\xFF.jpg")), QStringLiteral("a\uFFFD.jpg"));
    EXPECT_EQ(DisplayName(QStringLiteral("写真.JPG")), QStringLiteral("写真.JPG"));
}

#pragma once
// A Mac writing to a card leaves "._" companions beside the files (their
// resource forks and Finder data, AppleDouble format). They carry the
// photo's own extension but are no photos: photo lists and transfers leave
// them out.

// Whether the entry `name` of the open folder dirFd is such a companion:
// its name starts with "._" and its bytes with the AppleDouble magic
// 00 05 16 07. A name alone says nothing; an unreadable file is no companion.
bool IsAppleDoubleFile(int dirFd, const char* name);

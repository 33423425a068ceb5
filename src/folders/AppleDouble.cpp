/*
 * Tells AppleDouble companions apart from photos by their name prefix and their first four bytes.
 */
#include "folders/AppleDouble.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool IsAppleDoubleFile(int dirFd, const char* name)
{
    if (std::strncmp(name, "._", 2) != 0) return false;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char head[4] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    static const unsigned char magic[4] = {0x00, 0x05, 0x16, 0x07};
    // A failed read (got is -1) or a file shorter than four bytes fails the got == 4 test.
    return got == 4 && std::memcmp(head, magic, 4) == 0;
}

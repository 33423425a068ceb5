/* The entry points of a Susie image plug-in (a "*.spi" shared library) as
 * Kuvolia calls them on 64-bit Linux, and the memory blocks they hand back.
 *
 * The published interface was defined for 32-bit Windows, where "long" and
 * handles were 32 bits and memory came from LocalAlloc. Here every integer
 * has a fixed width, offsets and caller data are pointer-sized, the calling
 * convention is the platform's C one, and a handle is a size-prefixed block
 * made with SpiAlloc (the plug-in) and released with SpiFree (the host), so
 * that the host can tell how many bytes a block really holds, as LocalSize
 * does on Windows.
 *
 * Plain C, so plug-ins in C or C++ include it alike; a plug-in's definitions
 * are checked against the declarations below.
 */
#ifndef KUVOLIA_SUSIE_PLUGIN_H
#define KUVOLIA_SUSIE_PLUGIN_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A memory block handed from plug-in to host. */
typedef void* SpiHandle;

/* Results of GetPictureInfo and GetPicture. */
enum {
    SPI_NOT_IMPLEMENTED = -1,
    SPI_SUCCESS = 0,
    SPI_ABORTED = 1,        /* the progress callback asked to stop */
    SPI_UNKNOWN_FORMAT = 2,
    SPI_BROKEN_DATA = 3,
    SPI_NO_MEMORY = 4,
    SPI_MEMORY_ERROR = 5,
    SPI_READ_ERROR = 6,
    SPI_INTERNAL_ERROR = 8
};

/* flag & SPI_INPUT_MASK says what buf is: a file name (len is then the
 * offset of the picture in the file) or the picture's bytes in memory (len
 * is then their count). */
#define SPI_INPUT_MASK 7u
#define SPI_INPUT_FILE 0u
#define SPI_INPUT_MEMORY 1u
/* Our own bit beside the input type: a camera RAW is developed from the
 * whole sensor, not shown by its embedded preview. Others ignore it. */
#define SPI_WHOLE_SENSOR 0x100u

/* The head of the file IsSupported gets: the first bytes, zero-padded. */
#define SPI_HEAD_SIZE 2048

/* GetPluginInfo(0) of an image (import) plug-in: "00IN". Archive plug-ins
 * answer "00AM" and are not image plug-ins. */
#define SPI_VERSION_IMAGE "00IN"

#pragma pack(push, 1)
typedef struct SpiPictureInfo {
    int32_t left, top;        /* where the picture is placed */
    int32_t width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;       /* bits per pixel */
    SpiHandle hInfo;          /* text about the picture, or NULL */
} SpiPictureInfo;
#pragma pack(pop)

/* The Windows BITMAPINFOHEADER, as the first block of GetPicture holds it
 * (palette entries of 4 bytes B,G,R,0 follow it in the same block). */
typedef struct SpiBitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;         /* > 0: rows bottom-up; < 0: top-down */
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;   /* 0: uncompressed; 3: bit fields */
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} SpiBitmapInfoHeader;

#define SPI_BI_RGB 0u
#define SPI_BI_BITFIELDS 3u

/* Called now and then during a decode; a non-zero result asks the plug-in
 * to stop with SPI_ABORTED. */
typedef int32_t (*SpiProgressCallback)(int32_t done, int32_t total, intptr_t data);

/* infono 0: the API version; 1: the description; 2n+2: the n-th list of
 * file patterns ("*.png;*.apng"); 2n+3: its format name. Writes at most
 * buflen bytes (NUL included) and returns the count without the NUL, or 0
 * when there is no such entry. */
typedef int32_t (*SpiGetPluginInfoFn)(int32_t infono, char* buf, int32_t buflen);
/* filename: for the plug-in's eyes only; head: SPI_HEAD_SIZE bytes of the
 * file's start. Non-zero when the plug-in reads the file. */
typedef int32_t (*SpiIsSupportedFn)(const char* filename, const void* head);
typedef int32_t (*SpiGetPictureInfoFn)(const char* buf, intptr_t len, uint32_t flag,
                                       SpiPictureInfo* info);
/* On SPI_SUCCESS, *bitmapInfo holds an SpiBitmapInfoHeader (and palette)
 * and *bits the rows, each padded to 4 bytes; the host frees both. */
typedef int32_t (*SpiGetPictureFn)(const char* buf, intptr_t len, uint32_t flag,
                                   SpiHandle* bitmapInfo, SpiHandle* bits,
                                   SpiProgressCallback progress, intptr_t data);

/* The exports; visible even when a plug-in hides its other symbols. */
#define SPI_EXPORT __attribute__((visibility("default")))
SPI_EXPORT int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen);
SPI_EXPORT int32_t IsSupported(const char* filename, const void* head);
SPI_EXPORT int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag,
                                  SpiPictureInfo* info);
SPI_EXPORT int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag,
                              SpiHandle* bitmapInfo, SpiHandle* bits,
                              SpiProgressCallback progress, intptr_t data);

/* ---- Memory blocks ------------------------------------------------------
 * A block is malloc'd memory whose first 16 bytes hold its payload size;
 * the handle points at the start, the payload follows the prefix (16 bytes
 * keep the payload aligned as malloc's own memory is). */
#define SPI_BLOCK_PREFIX 16u

static inline SpiHandle SpiAlloc(size_t size)
{
    if (size > SIZE_MAX - SPI_BLOCK_PREFIX) return NULL;
    unsigned char* block = (unsigned char*)malloc(SPI_BLOCK_PREFIX + size);
    if (!block) return NULL;
#ifdef __linux__
    /* A picture's rows: fresh memory whose every page the decoder touches
     * once. Huge pages take one fault per 2 MB instead of one per 4 kB. */
    if (size >= ((size_t)8 << 20)) {
        const uintptr_t page = 4096, start = ((uintptr_t)block + page - 1) & ~(page - 1);
        const uintptr_t end = ((uintptr_t)block + SPI_BLOCK_PREFIX + size) & ~(page - 1);
        madvise((void*)start, end - start, MADV_HUGEPAGE);
    }
#endif
    uint64_t recorded = (uint64_t)size;
    memcpy(block, &recorded, sizeof recorded);
    return block;
}

static inline size_t SpiSize(SpiHandle handle)
{
    uint64_t recorded = 0;
    if (handle) memcpy(&recorded, handle, sizeof recorded);
    return (size_t)recorded;
}

static inline void* SpiLock(SpiHandle handle)
{
    return handle ? (unsigned char*)handle + SPI_BLOCK_PREFIX : NULL;
}

static inline void SpiFree(SpiHandle handle) { free(handle); }

/* Copies text into an info buffer as GetPluginInfo must. */
static inline int32_t SpiCopyInfo(const char* text, char* buf, int32_t buflen)
{
    if (!text || !buf || buflen <= 0) return 0;
    size_t n = strlen(text);
    if (n > (size_t)(buflen - 1)) n = (size_t)(buflen - 1);
    memcpy(buf, text, n);
    buf[n] = '\0';
    return (int32_t)n;
}

#ifdef __cplusplus
}
#endif

#endif

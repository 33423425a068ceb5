#pragma once
// The one place where libjpeg's fatal errors are caught. libjpeg reports a
// fatal error through error_exit, whose default ends the process; ours
// records the message and jumps back to the setjmp inside Run, so the
// caller gets false and destroys its libjpeg object as on any other path.

#include <QString>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

class JpegErrorManager {
public:
    // Fills the libjpeg error manager; hand the result to cinfo.err before
    // jpeg_create_*.
    jpeg_error_mgr* Install();

    // Runs body; returns false when libjpeg signalled a fatal error inside it.
    // The jump leaves only libjpeg's frames and body's own frame, so body
    // must not hold objects with destructors (keep them in the caller).
    template <class Body>
    bool Run(Body&& body)
    {
        if (setjmp(jump_)) return false;
        body();
        return true;
    }

    // A file that ends early (or a scan cut short by a marker) makes libjpeg
    // warn and pad what is missing with grey. A file that lacks only its end marker is whole; one cut
    // in the middle shows the rows before the cut. Rows complete when the
    // data ran out; -1 while it has not.
    int RowsBeforeEnd() const { return rowsBeforeEnd_; }
    // Not one row: the picture is unreadable (Message() says why).
    bool NothingBeforeEnd() const { return rowsBeforeEnd_ == 0; }
    bool EndedEarly(const jpeg_decompress_struct& cinfo) const
    {
        return rowsBeforeEnd_ >= 0 && rowsBeforeEnd_ < int(cinfo.output_height);
    }

    QString Message() const { return QString::fromLocal8Bit(message_); }

    // Ends the running body with our own message, as libjpeg's errors do.
    [[noreturn]] static void Fail(j_common_ptr cinfo, const char* message);

private:
    static void ErrorExit(j_common_ptr cinfo);
    static void EmitMessage(j_common_ptr cinfo, int level);
    static void OutputMessage(j_common_ptr cinfo);

    jpeg_error_mgr base_{};  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump_{};
    char message_[JMSG_LENGTH_MAX] = {};
    int rowsBeforeEnd_ = -1;
};

// libjpeg objects with their error manager, destroyed on every path.
struct JpegDecompressor {
    JpegDecompressor()
    {
        cinfo.err = errors.Install();
        errors.Run([this] { jpeg_create_decompress(&cinfo); });
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
};

struct JpegCompressor {
    JpegCompressor()
    {
        cinfo.err = errors.Install();
        errors.Run([this] { jpeg_create_compress(&cinfo); });
    }
    ~JpegCompressor() { jpeg_destroy_compress(&cinfo); }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;
    jpeg_compress_struct cinfo{};
    JpegErrorManager errors;
};

// Closes a C file at the end of the scope.
struct FileCloser {
    std::FILE* file;
    ~FileCloser() { if (file) std::fclose(file); }
};

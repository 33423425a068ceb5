#include "decode/JpegErrorManager.h"

#include <jerror.h>

#include <type_traits>

namespace {

JpegErrorManager* ManagerOf(j_common_ptr cinfo)
{
    // base_ is the first member, so the error manager's address is ours.
    return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

// Rows whose data was all there when the input ran out. A progressive file
// is read whole before any row comes out, and each of its rows holds what
// the scans so far gave; a sequential file comes out row by row. Before the
// output size is known (a cut inside the headers) nothing was decoded.
int RowsComplete(j_decompress_ptr cinfo)
{
    // A progressive file cut in its first scan has no whole row yet.
    if (cinfo->progressive_mode) return cinfo->input_scan_number > 1 ? int(cinfo->output_height) : 0;
    return int(cinfo->output_scanline);
}

}  // namespace

jpeg_error_mgr* JpegErrorManager::Install()
{
    static_assert(std::is_standard_layout_v<JpegErrorManager>);
    jpeg_std_error(&base_);
    base_.error_exit = &JpegErrorManager::ErrorExit;
    base_.emit_message = &JpegErrorManager::EmitMessage;
    base_.output_message = &JpegErrorManager::OutputMessage;
    message_[0] = '\0';
    rowsBeforeEnd_ = -1;
    return &base_;
}

void JpegErrorManager::ErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* self = ManagerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, self->message_);
    std::longjmp(self->jump_, 1);
}

void JpegErrorManager::Fail(j_common_ptr cinfo, const char* message)
{
    JpegErrorManager* self = ManagerOf(cinfo);
    std::snprintf(self->message_, sizeof self->message_, "%s", message);
    std::longjmp(self->jump_, 1);
}

void JpegErrorManager::EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return;  // trace messages
    cinfo->err->num_warnings++;
    JpegErrorManager* self = ManagerOf(cinfo);
    const int code = cinfo->err->msg_code;
    if ((code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && self->rowsBeforeEnd_ < 0 && cinfo->is_decompressor) {
        self->rowsBeforeEnd_ = RowsComplete(reinterpret_cast<j_decompress_ptr>(cinfo));
        // Not one row: stop at once. Left to libjpeg, a few bytes with a
        // large header would become a whole picture of grey.
        if (self->rowsBeforeEnd_ == 0) ErrorExit(cinfo);
        (*cinfo->err->format_message)(cinfo, self->message_);
    }
    // Other warnings (stray bytes before a marker and the like) are common in
    // camera files that decode well; they are tolerated silently.
}

void JpegErrorManager::OutputMessage(j_common_ptr)
{
    // Never print: messages reach the user through the caller's error text.
}

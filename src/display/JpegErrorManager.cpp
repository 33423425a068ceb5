#include "display/JpegErrorManager.h"

#include <jerror.h>

#include <type_traits>

namespace {

JpegErrorManager* ManagerOf(j_common_ptr cinfo)
{
    // base_ is the first member, so the error manager's address is ours.
    return reinterpret_cast<JpegErrorManager*>(cinfo->err);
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
    // A scan that stops at a marker before the picture is complete is a
    // truncated file as well; left to libjpeg, a few bytes with a large
    // header become a whole picture of grey.
    const int code = cinfo->err->msg_code;
    if (self->failOnTruncation_ && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        ErrorExit(cinfo);
    // Other warnings (stray bytes before a marker and the like) are common in
    // camera files that decode well; they are tolerated silently.
}

void JpegErrorManager::OutputMessage(j_common_ptr)
{
    // Never print: messages reach the user through the caller's error text.
}

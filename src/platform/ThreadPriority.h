#pragma once
// Work the user is not waiting for gives way. On two cores the decodes of
// the photo being opened, of the photos ahead and of the thumbnails keep
// more threads busy than there are cores, and the window's thread and the
// decode of the photo asked for waited for a core as long as any of them.
// The other workers lower their own threads (Linux niceness is per thread,
// and threads they start inherit it), the more the less the user waits on
// them; the photo asked for stays at the window's level.

namespace ThreadPriority {

enum Level {
    Ahead = 5,       // the photos next to the one on view
    Background = 8,  // thumbnails
};

// Lowers the calling thread to that level (never raises it).
void LowerCurrentThread(Level level);
// The level the calling thread lowered itself to; 0 when it never did.
int CurrentLevel();

}  // namespace ThreadPriority

#pragma once
// How much of a camera RAW a decode develops. The view and the strip show
// the camera's own preview (fast, and what the camera showed); a zoom to
// 100 % and beyond asks for every photosite of the sensor. The thread that
// runs a decode names the level for the length of a scope, as it names its
// stop flag; decoders that have one level ignore it.

namespace DecodeDetail {

enum class Level { Preview, WholeSensor };

class Scope {
public:
    explicit Scope(Level level);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Level outer_;
};

// This thread's level; Preview outside every scope.
Level Current();

}  // namespace DecodeDetail

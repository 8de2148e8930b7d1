// What the render module knows about the GL context it draws with. Backends report when a context is
// made current for good and when it is about to go; GL objects from an earlier context are made again
// on first use instead of being used or deleted.
#pragma once

namespace platform {

class GlContext {
public:
    /// A GL 3.3 core context is now current and stays so until Destroying().
    static void Created();
    /// The current context is about to be destroyed: GL objects made in it are forgotten.
    static void Destroying();
    /// True between Created() and Destroying().
    static bool Available();
    /// Changes whenever a context comes or goes; a GL object is valid only in the generation it was made in.
    static unsigned Generation();
};

}  // namespace platform

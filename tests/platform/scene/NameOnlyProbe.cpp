// A component that nothing references except by its registered name: it proves that registrations in a
// module archive reach every executable that links the module.
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace testprobe {

class NameOnlyProbe : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("hits", hits);
    }
    int hits = 7;
};

}  // namespace testprobe

namespace testprobe {
REGISTER_COMPONENT(NameOnlyProbe, Behaviour)
}

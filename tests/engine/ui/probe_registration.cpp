#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
ENG_REGISTER(Probe);
}  // namespace eng::test

#include "app/AllTypes.h"

#include "app/demo/DemoTypes.h"

namespace fh {

void register_all_types() {
    demo::register_demo_types();
}

}  // namespace fh

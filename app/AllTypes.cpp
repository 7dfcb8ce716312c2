#include "app/AllTypes.h"

#include "app/demo/DemoTypes.h"
#include "engine/media/MediaTypes.h"
#include "engine/ui/UiTypes.h"

namespace fh {

void register_all_types() {
    demo::register_demo_types();
    register_ui_types();
    register_media_types();
}

}  // namespace fh

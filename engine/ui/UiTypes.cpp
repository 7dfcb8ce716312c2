/*
 * Registers the widget components with the global TypeRegistry, one add per type.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

namespace fh {

// Nothing is discovered automatically here: a new widget component needs its own include and add
// line before this call makes it known.
void register_ui_types() {
    auto& r = TypeRegistry::global();
    r.add<Text>();
    r.add<Text3D>();
    r.add<Slider>();
    r.add<Image>();
    r.add<Button>();
    r.add<Scrollbar>();
    r.add<CanvasGroup>();
    r.add<Canvas>();
    r.add<ScreenRect>();
    r.add<ScreenTexture>();
    r.add<ScreenText>();
}

}  // namespace fh

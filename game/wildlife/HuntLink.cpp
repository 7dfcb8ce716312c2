/*
 * Static helpers through which animals reach the hunt's shared state, banners and player. They
 * check for missing objects and then do nothing or log a line, so callers need no checks of their
 * own.
 */
#include "game/wildlife/HuntLink.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/SetActiveFalse.h"
#include "game/player/FPSPlayer.h"

namespace fh {

namespace {
constexpr float banner_countdown = 8;  // SetActiveFalse steps of 0.2 a frame
}

void HuntLink::clear_one_death_at_start() {
    const GameManager* hunt = GameManager::instance.get();
    // Either counter above 0 means a kill was already counted, so the flag is left as it is. With
    // no controller at all, it is cleared.
    if (hunt && (hunt->AnimalKilled > 0 || hunt->ShowTotalAnimalKill > 0)) return;
    GameManager::OneDeath = false;
}

void HuntLink::show_banner(SceneObject* banner, const char* text) {
    if (!banner) {
        log_line(std::string("hit banner for \"") + text + "\" is not set on the GameManager");
        return;
    }
    // Refilled on every call, so a banner that is already showing starts its countdown again: 8 in
    // steps of 0.2 is 40 frames.
    if (auto* timer = banner->get_component<SetActiveFalse>()) timer->_time = banner_countdown;
    banner->set_active(true);
    Transform* first = banner->transform().child(0);
    if (!first) {
        log_line("hit banner " + banner->path() + " has no child to show \"" + text + "\"");
        return;
    }
    if (auto* t = first->object().get_component<Text>())
        t->text = text;
    else if (auto* t3 = first->object().get_component<Text3D>())
        t3->text = text;
    else
        log_line("hit banner " + banner->path() + ": its first child has no text");
}

void HuntLink::hurt_player(GameManager& hunt, float damage) {
    // A missing health bar counts like an empty one: no damage is dealt.
    if (!hunt.HealthSlider || hunt.HealthSlider->value() <= 0) return;
    SceneObject* player = hunt._FPSPlayer.get();
    if (auto* vitals = player ? player->get_component<FPSPlayer>() : nullptr) vitals->ApplyDamage(damage, nullptr, false);
}

void HuntLink::tint_crosshair(FPSPlayer* player, Color colour) {
    if (player && player->CrosshairGuiTexture) player->CrosshairGuiTexture->color = colour;
}

}  // namespace fh

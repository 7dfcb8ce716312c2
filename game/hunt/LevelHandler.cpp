/*
 * Registers a stage's targets, cash and dinosaur lists as authored fields, and publishes the
 * handler through a shared reference when it is created.
 */
#include "game/hunt/LevelHandler.h"

namespace fh {

Ref<LevelHandler> LevelHandler::instance;

const TypeInfo& LevelHandler::static_type() {
    return define_type<LevelHandler>("LevelHandler", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &LevelHandler::instance);
        t.field("NAnimlKill", &LevelHandler::NAnimlKill);
        t.field("BodyShotKill", &LevelHandler::BodyShotKill);
        t.field("HeadShotKill", &LevelHandler::HeadShotKill);
        t.field("LungShotKill", &LevelHandler::LungShotKill);
        t.field("Infrared", &LevelHandler::Infrared);
        t.field("WinScore", &LevelHandler::WinScore);
        t.field("FailedScore", &LevelHandler::FailedScore);
        t.field("AnimalAttackingAI", &LevelHandler::AnimalAttackingAI);
        t.field("AnimalSelection", &LevelHandler::AnimalSelection);
    });
}

// Overwrites without a check, so creation order decides who is current. LevelManager compares this
// reference with the activated stage's handler and logs a mismatch.
void LevelHandler::on_create() { instance = this; }

}  // namespace fh

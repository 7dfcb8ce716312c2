/*
 * Fills one console with the commands of eight groups. Input and physics commands get the matching
 * system of the session, ads and time commands get the session itself, and the rest take just the
 * console. The session must outlive the console's use of them.
 */
#include "app/commands/SessionCommands.h"

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/AdsCommands.h"
#include "app/commands/AudioCommands.h"
#include "app/commands/InputCommands.h"
#include "app/commands/PhysicsCommands.h"
#include "app/commands/SceneryCommands.h"
#include "app/commands/ShooterCommands.h"
#include "app/commands/TimeCommands.h"
#include "app/commands/UiCommands.h"

namespace fh {

void add_session_commands(Console& console, Session& session) {
    add_ui_commands(console);
    add_input_commands(console, session.input());
    add_physics_commands(console, session.physics());
    add_shooter_commands(console);
    add_ads_commands(console, session);
    add_audio_commands(console);
    add_time_commands(console, session);
    add_scenery_commands(console);
}

}  // namespace fh

#pragma once
// Every console command that a run of the game on a session offers, headless or in a window.

namespace fh {

class Console;
class Session;

void add_session_commands(Console& console, Session& session);

}  // namespace fh

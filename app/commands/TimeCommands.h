#pragma once
// Console commands for the session's internet time:
//   time offline                  no internet time: fetches fail, the calendar offers nothing
//   time at 2026-12-25T10:00:00Z  the time service reports this moment (and is connected)
//   time now                      prints what the time service reports
//   time server HOST[:PORT]       asks that server by SNTP from now on (a fetch starts)
//   time wait                     waits for the server's answer (at most its timeout): a
//                                 headless frame takes no time, a reply does
// and the share service's clipboard:
//   clipboard                     prints what the last share put on the clipboard

#include <string>

namespace fh {
class Console;
class Session;
void add_time_commands(Console& console, Session& session);
// "" when text names a time server ("HOST[:PORT]"), else what is wrong: the check of
// the --time-server option.
std::string time_server_problem(const std::string& text);
}  // namespace fh

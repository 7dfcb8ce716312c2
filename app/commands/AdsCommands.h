#pragma once
// Console commands for the session's platform services:
//   reachable true|false   the internet reachability the game sees
//   ads state              the ad networks and what is on the ad screen
//   ads close              presses the close control of the full-screen ad
//   ads fill true|false    whether the networks find ads to load

namespace fh {
class Console;
class Session;
void add_ads_commands(Console& console, Session& session);
}  // namespace fh

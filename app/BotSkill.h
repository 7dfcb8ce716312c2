#pragma once
// How well the autoplay bot shoots. "perfect" is the bot that turns at once and hits the
// zone it picks; the others play like a person: they turn the view through the look axes
// at a limited rate, wait a reaction time before the first shot at an animal newly in
// their sight, aim with a seeded error that grows with the distance and the animal's
// speed, may wait for the animal to stand still, and fire at most so many shots a second.

#include <optional>
#include <string>

namespace fh {

struct BotSkill {
    const char* name = "perfect";
    float reaction_s = 0;        // before the first shot at a newly seen animal
    float turn_deg_s = 0;        // the fastest the view turns
    float error_deg = 0;         // aim error (standard deviation) at any distance
    float error_deg_per_100m = 0;
    float error_deg_per_mps = 0;  // more on a moving animal
    float still_below_mps = 0;    // waits for the animal to go slower than this...
    float still_wait_s = 0;       // ...for at most so long (0: never waits)
    float shots_per_s = 0;
};

// The skill of a name: novice, average, expert, perfect; none for another word.
std::optional<BotSkill> bot_skill(const std::string& name);
bool is_perfect(const BotSkill& s);

}  // namespace fh

// The game's sounds: every clip the scenes and templates name is made by the sound bank,
// and the real scenes are heard through the mixer.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "e2e/RoadFixture.h"
#include "engine/media/AudioMixer.h"

namespace fh::test {
namespace {

struct SoundContent : RoadFixture {};

// Problems from scenes and templates gather in one list and are reported together at the end, so a
// single run names every clip that lacks a recipe instead of stopping at the first.
TEST_F(SoundContent, EveryClipOfEverySceneAndTemplateHasARecipe) {
    ASSERT_TRUE(session.sounds().loaded());
    std::vector<std::string> errors;
    const std::vector<std::string> scenes = session.content().scene_list(errors);
    // An empty scene list would let the loop below pass without checking anything.
    ASSERT_GE(scenes.size(), 4u);
    for (const std::string& scene : scenes) session.content().prepare_scene(scene, errors);
    for (const auto& f : std::filesystem::directory_iterator(default_content_dir() + "/templates"))
        session.content().find_template(f.path().stem().string(), errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

TEST_F(SoundContent, AClipWithNoRecipeRefusesTheSceneNamingFileObjectFieldAndClip) {
    std::vector<std::string> errors;
    auto build = session.content().prepare_scene_text(
        R"({"objects": [{"name": "Herd", "children": [
             {"name": "Zebu", "components": [{"type": "AudioSource", "clip": "ZebuMoo:1"}]}]}]})",
        "scenes/Savanna.json", errors);
    EXPECT_FALSE(build);
    // Exactly one error is expected: the missing recipe must not set off further complaints about
    // the same clip.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "scenes/Savanna.json: /Herd/Zebu: AudioSource.clip: no sound recipe for clip \"ZebuMoo\" in " +
                             default_content_dir() + "/sounds/bank.json; add one there");
}

TEST(SoundBankFile, ABankLinkedFromOutsideTheContentFolderIsNotRead) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal that follows clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("fh_bank_link_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    fs::create_directories(dir / "content" / "sounds");
    std::ofstream(dir / "content" / "scenes" / "list.json") << R"(["Empty"])";
    std::ofstream(dir / "content" / "scenes" / "Empty.json") << R"({"objects": []})";
    std::ofstream(dir / "secret.json") << R"({"Click": {"seconds": 0.1, "layers": [{"wave": "noise", "decay": 0.01}]}})";
    // The file behind the link defines Click, the clip looked up below, so a bank read through the
    // link would show itself there.
    fs::create_symlink(dir / "secret.json", dir / "content" / "sounds" / "bank.json");
    SessionOptions o;
    o.content_dir = (dir / "content").string();
    o.memory_prefs = true;
    Session session(o);
    EXPECT_FALSE(session.sounds().loaded());
    EXPECT_FALSE(session.sounds().find("Click"));
    fs::remove_all(dir);
}

TEST_F(SoundContent, EachHuntHasItsOwnAmbience) {
    const std::pair<const char*, const char*> hunts[] = {
        {"Mountain", "\"MountainWind:90\""}, {"Jungle", "\"JungleAmbience:90\""}, {"Island", "\"IslandSurf:90\""}};
    for (auto [scene, clip] : hunts) {
        // One step runs before the clip is read. The value comes back as the console prints a
        // string, which is why the expected names carry their own quotes.
        run("load " + std::string(scene) + "\nstep 1\n");
        EXPECT_EQ(value("/Hunt/Sound/Music#AudioSource.clip"), clip) << scene;
    }
}

TEST_F(SoundContent, TheMenuIsHeardThroughTheMixer) {
    AudioMixer mixer(session.world(), session.sounds());
    run("load Menu\nstep 10\n");
    std::vector<float> pcm(2 * 4800);
    // The mixer takes a count of frames, not of floats: 4800 frames fill the 9600 floats, two to a
    // frame.
    mixer.render(pcm.data(), 4800);
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, AudioMixer::limit);
}

// Renders the next stretch and returns its largest absolute sample, so negative swings count as
// much as positive ones. The buffer holds two floats a frame, hence the halving when the frame
// count is passed on.
float peak_of(AudioMixer& mixer, float seconds) {
    std::vector<float> pcm(2 * static_cast<size_t>(seconds * SoundBank::rate));
    mixer.render(pcm.data(), static_cast<int>(pcm.size() / 2));
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST_F(SoundContent, AShotInTheHuntStandsWellAboveItsAmbience) {
    AudioMixer mixer(session.world(), session.sounds());
    mountain();
    run("step 5\n");
    const float ambience = peak_of(mixer, 1);
    // The shot is judged by its ratio to the ambience. Were the ambience silent, three times zero
    // would let the faintest sound pass.
    EXPECT_GT(ambience, 0.01f);
    run("fire\nstep 1\n");
    EXPECT_GT(peak_of(mixer, 0.2f), 3 * ambience);
}

TEST_F(SoundContent, ThePlayerWalkingOnTheMountainTreadsOnRock) {
    mountain();
    run("step-seconds 1\n");
    auto footsteps = [&] {
        const AudioSystem& audio = session.media().audio;
        int n = 0;
        // Each matching record adds 1. The whole record is counted from its start, so the zero
        // checked before the walk makes the later count that of the walk alone.
        for (size_t i = 0; i < audio.record_size(); ++i) n += audio.record_at(i)->clip == "FootstepRock";
        return n;
    };
    EXPECT_EQ(footsteps(), 0);  // standing still
    run("axis Vertical 1\nstep-seconds 2\naxis Vertical 0\nstep 1\n");
    // 8 m at 1.6 m a step would give 5 steps; asking for 3 leaves room for getting under way and
    // stopping.
    EXPECT_GE(footsteps(), 3);  // 8 m at a walk, a step every 1.6 m
}

}  // namespace
}  // namespace fh::test

#pragma once
// Logs each of its hooks once, so a run shows the order the frame loop calls them in.

#include "engine/core/World.h"

namespace fh::demo {

class HookReporter : public Script {
    FH_COMPONENT(HookReporter)
public:
    std::string label = "reporter";  // authored: the name in the log lines
    int frames_logged = 1;           // authored: how many frames log on_frame / on_after_frame
    int frames = 0;                  // frames seen

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_after_frame() override;
    void on_enable() override;
    void on_disable() override;
    void on_quit() override;

    void Report();  // logs "<label> report at <scaled time>"

private:
    int after_frames_ = 0;
};

}  // namespace fh::demo

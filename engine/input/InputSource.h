#pragma once
// Where input comes from. A run has one source: scripted input (tests, the console, the
// autoplay bot) or the desktop client's devices. The InputSystem asks it once a frame,
// at input sampling, to write what changed since the last frame.

namespace fh {

class InputState;
class ScriptedInput;

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void sample(InputState& state) = 0;
    // The scripted input this source plays, if any (the console queues on it).
    virtual ScriptedInput* scripted_part() { return nullptr; }
};

}  // namespace fh

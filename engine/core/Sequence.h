#pragma once
// Timed sequences: coroutines owned by a script. A sequence runs at once up to its first
// wait, then resumes between frames. Waits are in scaled time and freeze at scale 0.
//
//   fh::Sequence GameManager::Complete() {
//       co_await fh::wait_seconds(3);
//       ...
//   }

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace fh {

class SceneLoad;

class Sequence {
public:
    struct promise_type {
        enum class Wait { none, seconds, frame, until };
        Wait wait = Wait::none;
        double wake_at = 0;                 // scaled time, for Wait::seconds
        std::uint64_t suspended_frame = 0;  // a sequence never resumes in the frame it waited
        std::function<bool()> until;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // The scheduler takes the coroutine over.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
std::uint64_t current_frame();
double current_time();
}  // namespace detail

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        auto& p = h.promise();
        p.wait = Sequence::promise_type::Wait::seconds;
        p.wake_at = detail::current_time() + seconds;
        p.suspended_frame = detail::current_frame();
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        auto& p = h.promise();
        p.wait = Sequence::promise_type::Wait::frame;
        p.suspended_frame = detail::current_frame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const { return done(); }
    void await_suspend(Sequence::Handle h) {
        auto& p = h.promise();
        p.wait = Sequence::promise_type::Wait::until;
        p.until = std::move(done);
        p.suspended_frame = detail::current_frame();
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame whose scaled time has passed now + s.
inline WaitSeconds wait_seconds(double s) { return {s}; }
// Resumes next frame.
inline WaitFrame next_frame() { return {}; }
// Resumes in the first later frame in which done() is true (checked once a frame).
inline WaitUntil until(std::function<bool()> done) { return {std::move(done)}; }
// Resumes once an asynchronous operation (a scene load, a time fetch) reports done.
template <class Op>
WaitUntil until(std::shared_ptr<Op> op) {
    return {[op] { return op->done(); }};
}

}  // namespace fh

#pragma once
// Timed sequences: C++20 coroutines that a component starts and the World resumes once per
// frame, after the per-frame callbacks.
//
//   engine::Sequence Blink() {
//       hint.SetActive(true);
//       co_await engine::WaitSeconds(0.5f);   // game time: stretches with the time scale
//       hint.SetActive(false);
//       co_await engine::WaitFrames(1);
//   }
//
// Coroutine frames come from a pooled allocator, so starting a sequence in steady play does
// not reach the heap once the pool has warmed up.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Frames, GameSeconds, RealSeconds };

struct SequencePromise;

class Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct SequencePromise {
    WaitKind wait = WaitKind::None;
    long long resumeFrame = 0;  // WaitFrames: the frame whose sequence phase resumes it
    double resumeAt = 0;        // WaitSeconds / WaitRealSeconds: on the clock that `wait` names

    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
};

// The clocks the awaiters read; the World sets them before it resumes sequences.
struct SequenceClock {
    static double gameTime;
    static double realTime;
    static long long frame;
};

// The awaiters have constructors, so `WaitFrames(1)` builds with every compiler (not only those
// that take parentheses for an aggregate).
struct WaitFrames {
    constexpr WaitFrames(long count = 1) : frames(count) {}
    long frames = 1;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Frames;
        h.promise().resumeFrame = SequenceClock::frame + frames;
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    constexpr WaitSeconds(double wait = 0) : seconds(wait) {}
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::GameSeconds;
        h.promise().resumeAt = SequenceClock::gameTime + seconds;
    }
    void await_resume() const noexcept {}
};

// Unscaled time: interface animations and the death slow-down's real-time wait use it.
struct WaitRealSeconds {
    constexpr WaitRealSeconds(double wait = 0) : seconds(wait) {}
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().resumeAt = SequenceClock::realTime + seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine

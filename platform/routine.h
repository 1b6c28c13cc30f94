#pragma once
// Routines: timed sequences written as C++20 coroutines.
//
//   Routine fadeOut() { for (int i = 0; i < 20; ++i) { step(); co_await wait(0.05); } }
//
// A routine is lazy until it is started (Behaviour::startRoutine), and then runs at once up to its
// first wait. Afterwards the engine resumes it at most once per frame, in the first frame whose time
// has reached the end of its wait. A routine may also `co_await` another routine: the inner one runs
// inline and its waits suspend both. An exception thrown inside a routine reaches whoever resumed it,
// as it would from a plain call.
//
// A routine's frame outlives the call that made it, so its parameters are taken by value or as
// handles (ObjRef, ComponentRef) resolved after each wait; never a reference or raw pointer to the
// caller's locals, to another object or to a component. What outlives every routine may still be
// referred to: the engine, what the content keeps for the run (scene scripts), and the members of
// the behaviour that started it, since its routines end with it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace plat {

class Engine;
class Behaviour;

// The engine's record of one started routine.
struct RoutineState {
  Engine* engine = nullptr;
  std::uint64_t owner = 0;          // the id of the behaviour it ends with
  std::coroutine_handle<> top;      // the routine that was started
  std::coroutine_handle<> current;  // the innermost routine, suspended in a wait
  double wakeAt = 0;
  long resumedFrame = -1;
  bool done = false;
  std::exception_ptr error;  // what ended the routine, if it threw
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) {
          p.state->done = true;
          p.state->error = p.error;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inline.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
    handle_.promise().state = outer.promise().state;
    handle_.promise().continuation = outer;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// `co_await wait(seconds)` inside a routine.
struct Wait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline Wait wait(double seconds) { return Wait{seconds}; }

}  // namespace plat

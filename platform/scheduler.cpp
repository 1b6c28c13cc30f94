/*
 * Collects work that is asked for now and done in a later pass: runStarts, runRoutines,
 * runInvocations and runRemovals each work off their own lists. Handlers called from a pass may
 * add to those lists or cancel from them, so a pass first copies its due entries or moves the list
 * out. destroy and removeBehaviour only note an id, and runRemovals does the freeing; kill frees
 * at once. A ContentError thrown by a handler is reported to the engine and the pass goes on,
 * while other exceptions reach the caller.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <tuple>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/scene_tree.h"

namespace plat {

namespace {
// A wait ends in the first frame whose time has reached its end; the slack absorbs the rounding of
// summed frame steps (thirty steps of 1/60 s make 0.5 s).
constexpr double kTimeSlack = 1e-7;
}  // namespace

Scheduler::~Scheduler() { dropAllRoutines(); }

Routine Scheduler::call(Behaviour& b, const std::string& op, std::optional<int> arg, bool& answered) {
  auto it = b.info_->messages.find(op);
  // An unknown operation leaves `answered` as the caller set it, so callers start it at false.
  if (it == b.info_->messages.end()) return {};
  answered = true;
  return it->second(b, arg);
}

// ---------------------------------------------------------------- starts

void Scheduler::queueStart(Behaviour& b) { pendingStarts_.push_back(b.id()); }

void Scheduler::runStarts() {
  // Taking the list out means that a behaviour queued by one of these start() calls waits for the
  // next pass.
  auto due = std::move(pendingStarts_);
  pendingStarts_.clear();
  std::vector<std::uint64_t> later;
  for (auto id : due) {
    // Removed meanwhile, or its object is gone.
    Behaviour* b = tree_.behaviour(id);
    if (!b || b->removed_) continue;
    if (!b->object().activeInHierarchy() || !b->enabled) {
      later.push_back(id);
      continue;
    }
    b->started_ = true;
    try {
      b->start();
    } catch (const ContentError& e) {
      engine_.playError(e);
    }
  }
  // Those still waiting go in front of the ones queued during this pass: if A is inactive and B's
  // start() queues C, the list becomes A, C.
  pendingStarts_.insert(pendingStarts_.begin(), later.begin(), later.end());
}

// ---------------------------------------------------------------- routines

void Scheduler::startRoutine(Behaviour& owner, Routine r) {
  if (!r.valid() || owner.removed_) return;
  auto state = std::make_unique<RoutineState>();
  auto h = r.release();
  state->engine = &engine_;
  state->owner = owner.id();
  state->top = h;
  state->current = h;
  // Counts the first run as this frame's turn, so runRoutines doesn't resume it again in the same
  // frame.
  state->resumedFrame = engine_.frameNumber();
  h.promise().state = state.get();
  RoutineState* s = state.get();
  routines_.push_back(std::move(state));
  // This may start further routines and make routines_ grow; s stays good, as the vector moves the
  // pointers and not the states.
  s->current.resume();
  if (s->done) {
    // Copied out because the erase below frees the state that holds it.
    std::exception_ptr error = s->error;
    // Mostly the last one; a routine it started itself comes after it.
    auto it = std::find_if(routines_.rbegin(), routines_.rend(), [&](auto& p) { return p.get() == s; });
    if (it != routines_.rend()) {
      (*it)->top.destroy();
      // base() of a reverse iterator points one element further on, so next(it).base() is the
      // element that `it` names.
      routines_.erase(std::next(it).base());
    }
    if (error && !absorb(error)) std::rethrow_exception(error);
  }
}

bool Scheduler::absorb(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ContentError& e) {
    engine_.playError(e);
    return true;
  } catch (...) {
    return false;
  }
}

void Scheduler::runRoutines() {
  const long frame = engine_.frameNumber();
  const double now = engine_.time();
  // Gathered before any resume, so a routine started by one of these isn't resumed in this pass.
  std::vector<RoutineState*> due;
  for (auto& r : routines_)
    if (!r->done && r->resumedFrame != frame && now + kTimeSlack >= r->wakeAt) due.push_back(r.get());
  // While the due ones resume, a dropped routine is only marked done (dropRoutinesOf), so that every
  // listed one is still there to check; the sweep below frees it.
  resuming_ = true;
  for (RoutineState* r : due) {
    // A routine that ended or was dropped during this loop is skipped.
    if (r->done) continue;
    r->resumedFrame = frame;
    r->current.resume();
    // A content error ends only its routine; anything else ends the run.
    if (r->error && absorb(r->error)) r->error = nullptr;
    // What absorb refused ends the pass: the remaining due routines aren't resumed, and the error
    // is thrown after the sweep.
    if (r->error) break;
  }
  resuming_ = false;
  std::exception_ptr error;
  for (auto it = routines_.begin(); it != routines_.end();) {
    if ((*it)->done) {
      // Keeps the first error before its state is freed. Throwing only after the loop lets every
      // ended routine be freed first.
      if (!error) error = (*it)->error;
      (*it)->top.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
  if (error) std::rethrow_exception(error);
}

void Scheduler::dropAllRoutines() {
  for (auto& r : routines_)
    if (r->top) r->top.destroy();
  routines_.clear();
}

void Scheduler::dropRoutinesOf(std::uint64_t owner) {
  if (resuming_) {
    for (auto& r : routines_)
      if (r->owner == owner && !r->done) {
        r->done = true;
        r->error = nullptr;
      }
    return;
  }
  for (auto it = routines_.begin(); it != routines_.end();) {
    if ((*it)->owner == owner) {
      (*it)->top.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- invocations

void Scheduler::invoke(Behaviour& owner, const std::string& op, double delay) {
  // seq tells apart entries with the same owner, operation and time, and keeps those due together
  // in the order they were asked for.
  invocations_.push_back({owner.id(), op, engine_.time() + delay, invokeSeq_++});
}

void Scheduler::cancelInvoke(Behaviour& owner) { cancelInvokesOf(owner.id()); }

void Scheduler::cancelInvokesOf(std::uint64_t owner) {
  invocations_.erase(
      std::remove_if(invocations_.begin(), invocations_.end(), [&](auto& i) { return i.owner == owner; }),
      invocations_.end());
}

void Scheduler::runInvocations() {
  const double now = engine_.time();
  // The due ones stay listed until each fires, so that a cancel made by an earlier one still reaches them.
  std::vector<Invocation> due;
  for (auto& inv : invocations_)
    if (now + kTimeSlack >= inv.due) due.push_back(inv);
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return std::tie(a.due, a.seq) < std::tie(b.due, b.seq); });
  for (auto& inv : due) {
    // An entry that is no longer listed was cancelled by an earlier handler. A found one is erased
    // before its handler runs, since the handler may itself change invocations_.
    auto listed = std::find_if(invocations_.begin(), invocations_.end(), [&](auto& i) { return i.seq == inv.seq; });
    if (listed == invocations_.end()) continue;
    invocations_.erase(listed);
    Behaviour* b = tree_.behaviour(inv.owner);
    if (!b || b->removed_) continue;
    bool answered = false;
    try {
      Routine r = call(*b, inv.operation, std::nullopt, answered);
      if (r.valid()) startRoutine(*b, std::move(r));
    } catch (const ContentError& e) {
      engine_.playError(e);
    }
    // Without an answer no handler has run, so b is still good here.
    if (!answered)
      engine_.traceEvent("unanswered", {{"to", b->object().name()}, {"message", inv.operation}, {"arg", nullptr}});
  }
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (now + kTimeSlack >= it->due) {
      // With a delay of 0, destroy adds to pendingDestroy_ only, so delayedDestroy_ doesn't change
      // under this iterator.
      if (Object* o = tree_.byId(it->id)) destroy(o, 0);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- removals

void Scheduler::destroy(Object* o, double delay) {
  if (!o) return;
  if (delay > 0) {
    delayedDestroy_.push_back({o->id(), engine_.time() + delay});
    return;
  }
  // The flag keeps an object asked for twice from being listed twice.
  if (!o->destroyed_) {
    o->destroyed_ = true;
    pendingDestroy_.push_back(o->id());
  }
}

void Scheduler::removeBehaviour(Behaviour* b) {
  if (!b || b->removed_) return;
  b->removed_ = true;
  pendingBehaviourRemoval_.push_back(b->id());
}

void Scheduler::runRemovals() {
  auto behaviours = std::move(pendingBehaviourRemoval_);
  pendingBehaviourRemoval_.clear();
  for (auto id : behaviours) {
    Behaviour* b = tree_.behaviour(id);
    if (!b) continue;  // its object went first
    dropRoutinesOf(id);
    cancelInvokesOf(id);
    tree_.eraseBehaviour(*b);
  }
  // An object freed along with its parent earlier in this loop is no longer found by its id and is
  // skipped.
  auto ids = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto id : ids)
    if (Object* o = tree_.byId(id)) kill(o);
}

void Scheduler::forget(Behaviour& b) {
  b.removed_ = true;
  dropRoutinesOf(b.id());
  cancelInvokesOf(b.id());
}

void Scheduler::kill(Object* o) {
  while (!o->children().empty()) kill(o->children().back());
  // Only the records that name the behaviours go here; the behaviours themselves are freed with
  // the object in tree_.erase. The loop above ends because each kill unlinks the child from this
  // object's list.
  for (auto& b : o->behaviours()) forget(*b);
  if (o->audio) {
    engine_.audio().stop(o->audio->id());
    engine_.audio().release(o->audio->id());
  }
  tree_.erase(*o);
}

void Scheduler::dropStaleRemovals() {
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [&](auto id) { return tree_.byId(id) == nullptr; }),
                        pendingDestroy_.end());
}

}  // namespace plat

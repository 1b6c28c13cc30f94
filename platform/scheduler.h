#pragma once
// When things run that were asked for earlier: start calls, routines, delayed invocations and
// removals. Every record names its behaviour or object by id, so that one removed meanwhile is
// skipped rather than touched.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace plat {

class Engine;
class SceneTree;
class Object;
class Behaviour;

class Scheduler {
 public:
  Scheduler(Engine& engine, SceneTree& tree) : engine_(engine), tree_(tree) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // The handler of an operation by name: a routine to start, or an invalid one for a plain call.
  // `answered` tells whether the behaviour's class has that operation at all.
  static Routine call(Behaviour& b, const std::string& operation, std::optional<int> arg, bool& answered);

  void queueStart(Behaviour& b);
  void runStarts();

  void startRoutine(Behaviour& owner, Routine r);
  void runRoutines();
  std::size_t routineCount() const { return routines_.size(); }
  // Frees every routine at once (the engine's end).
  void dropAllRoutines();

  void invoke(Behaviour& owner, const std::string& operation, double delaySeconds);
  void cancelInvoke(Behaviour& owner);
  // Delayed invocations and delayed removals that are due.
  void runInvocations();

  void destroy(Object* o, double delaySeconds);
  void removeBehaviour(Behaviour* b);
  void runRemovals();
  // Frees an object and its children now, with their routines, invocations and sound.
  void kill(Object* o);
  // Forgets removals asked for objects that are gone.
  void dropStaleRemovals();

 private:
  struct Invocation {
    std::uint64_t owner;  // behaviour id
    std::string operation;
    double due;
    std::uint64_t seq;
  };
  struct DelayedDestroy {
    std::uint64_t id;
    double due;
  };
  // Reports a content error and tells true; any other error is left to the caller.
  bool absorb(std::exception_ptr error);
  void forget(Behaviour& b);
  void dropRoutinesOf(std::uint64_t owner);
  void cancelInvokesOf(std::uint64_t owner);

  Engine& engine_;
  SceneTree& tree_;
  std::vector<std::uint64_t> pendingStarts_;  // behaviour ids
  std::vector<std::unique_ptr<RoutineState>> routines_;
  bool resuming_ = false;  // runRoutines is resuming the due ones
  std::vector<Invocation> invocations_;
  std::uint64_t invokeSeq_ = 0;
  std::vector<std::uint64_t> pendingDestroy_;  // object ids
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::uint64_t> pendingBehaviourRemoval_;  // behaviour ids
};

}  // namespace plat

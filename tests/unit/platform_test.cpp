// The scene platform's core, driven in-process over small fixture scenes: the order of a frame,
// routines, invocations, messages, object lifetimes, scene loads, the pick, audio sources and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "platform_probe.h"

using probe::framesOf;
using probe::Probe;
using probe::Rig;
using probe::stamped;
using Strings = std::vector<std::string>;

namespace {

// An absolute bound on each component. Floats near 4 lie about 5e-7 apart, so it leaves room for
// the rounding of a few chained rotations and products, yet still catches a wrong axis or factor.
constexpr float kNear = 1e-5f;

// A failure is reported at these lines and not at the caller's, which is why the tests that loop
// over cases set a SCOPED_TRACE before calling it.
void expectNear(plat::Vec3 got, plat::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, kNear);
  EXPECT_NEAR(got.y, want.y, kNear);
  EXPECT_NEAR(got.z, want.z, kNear);
}

// Logs the frame on every resume.
plat::Routine beat(const plat::Engine* e, std::vector<long>* frames, double seconds) {
  // Has no end of its own: it stops when the engine drops it. It pushes before it waits, so the
  // first entry is the frame in which it was started. The vector is held by bare pointer and must
  // live for as long as the routine can still be resumed.
  for (;;) {
    frames->push_back(e->frameNumber());
    co_await plat::wait(seconds);
  }
}

// Logs its own end, so a test can see that a dropped routine's frame was freed.
struct Guard {
  const plat::Engine* e;
  std::string name;
  // Runs on both ways out: when the routine's body ends, and when a frame suspended at a wait is
  // destroyed. A "freed" line without the matching "ends" line therefore means the routine was
  // dropped. The engine must still be alive at that point, since the line is logged through it.
  ~Guard() { probe::say(*e, "r " + name + " freed"); }
};

// Ends without a wait, so awaiting it should cost no frame. In outer, the line after it is
// expected with the same frame number.
plat::Routine quick(const plat::Engine* e) {
  probe::say(*e, "r quick");
  co_return;
}

plat::Routine inner(const plat::Engine* e) {
  Guard g{e, "inner"};
  probe::say(*e, "r inner begins");
  // At the tests' 1/60 s step this is 30 frames: begun in frame 1, it ends in frame 31. That
  // leaves a wide gap in which a test can end the behaviour while two nested routines are
  // suspended.
  co_await plat::wait(0.5);
  probe::say(*e, "r inner ends");
}

// Breaks as a routine whose own code throws, at once or after a wait.
plat::Routine breaks(const plat::Engine* e, bool waitFirst) {
  // Without the wait the error is thrown inside the startRoutine call itself. With it, the error
  // comes out when the engine resumes the routine in a later frame. Both paths have to be caught
  // by the engine.
  if (waitFirst) co_await plat::wait(0.002);
  probe::say(*e, "r breaks");
  // File, line and text are expected back joined as "broken.yaml:3: unknown behaviour class 'X'".
  throw plat::ContentError("broken.yaml", 3, "unknown behaviour class 'X'");
}

plat::Routine ticks(const plat::Engine* e) {
  for (;;) {
    // Waits before it logs, so there is no line for the frame it is started in. After that it logs
    // once a frame, as 0.002 s is shorter than a step, and three frames give three lines.
    co_await plat::wait(0.002);
    probe::say(*e, "r tick");
  }
}

plat::Routine breaksWithin(const plat::Engine* e) {
  // The error has to pass up through this await and end this routine too. The line below it is
  // logged only if the awaiting routine wrongly carried on.
  co_await breaks(e, true);
  probe::say(*e, "r after the throw");
}

// Covers both kinds of await, one that ends at once and one that suspends, and then a wait of its
// own after them, which shows that outer itself is resumable again once inner is done.
plat::Routine outer(const plat::Engine* e) {
  Guard g{e, "outer"};
  probe::say(*e, "r outer begins");
  co_await quick(e);
  co_await inner(e);
  probe::say(*e, "r outer resumes");
  co_await plat::wait(0.002);
  probe::say(*e, "r outer ends");
}

// Loads another scene at once after a wait, from inside the routine.
plat::Routine loadsAfter(plat::Engine* e, double seconds) {
  Guard g{e, "loader"};
  co_await plat::wait(seconds);
  probe::say(*e, "r loads");
  // The scene is replaced while this routine is still on the stack, so the behaviour that owns it
  // goes during the call. The engine must not free this frame under the running code; the guard's
  // line has to appear once, not twice.
  e->loadImmediately("Empty");
}

}  // namespace

// ---------------------------------------------------------------- the frame

// One frame in order: input, starts, per-frame calls, routines, delayed invocations, removals, the
// scene load. Awake runs at the load, before any start of the scene.
TEST(PlatformFrame, RunsItsStepsInOrder) {
  Rig rig("Order");
  plat::FrameInput pressed;
  pressed.down = pressed.held = true;
  // The press is given to the first frame alone. Starts in frame 1 therefore log down=1, while b,
  // which starts in frame 3, logs down=0.
  rig.frames(1, pressed);
  rig.frames(3);
  // The whole log is compared, so an extra or repeated call fails as surely as a missing one. The
  // removal line "2 v gone" standing before "2 a gone" shows that removals are done before the
  // load takes the rest of the scene.
  EXPECT_EQ(stamped(), (Strings{"0 v awake", "0 a awake",                //
                                "1 v start down=1", "1 a start down=1",  // sees the frame's input
                                "1 v update", "1 a update",              // routines wait for frame 2
                                "2 v update", "2 a update",              //
                                "2 v routine", "2 a routine",            //
                                "2 a ping",                              // invoked by a's update
                                "2 v gone",                              // the removal a asked for
                                "2 a gone", "2 b awake",                 // the load, last
                                "3 b start down=0", "3 b update",        //
                                "4 b update", "4 b routine"}));
  EXPECT_EQ(rig.engine.sceneName(), "Order Next");
  // The time is the frame count times the step, printed as a float: 2 / 60 gives 0.033333335.
  EXPECT_EQ(rig.traced("scene").back(), R"({"frame":2,"t":0.033333335,"ev":"scene","name":"Order Next"})");
}

// A drawing call may place objects: the pass goes on over the objects it started with, and the
// others still get their call. The sanitizer build sees any walk over a list that moved.
TEST(PlatformFrame, DrawingCallsMayPlaceObjects) {
  Rig rig("Stage");
  rig.frames(1);
  // Enough additions within one call to make a growing list move its storage, while the single
  // object Sibling places shows that the pass still reached the next receiver.
  rig.probe("Host").placesInGUI = 64;
  rig.probe("Sibling").placesInGUI = 1;
  rig.frames(1);
  EXPECT_EQ(stamped("host placed"), (Strings{"2 host placed 64 in onGUI"}));
  EXPECT_EQ(stamped("s placed"), (Strings{"2 s placed 1 in onGUI"}));
  // The placed objects are numbered from 0, so 63 is the last of Host's 64.
  EXPECT_NE(rig.engine.findAny("host gui 63"), nullptr);
  EXPECT_NE(rig.engine.findAny("s gui 0"), nullptr);
}

TEST(PlatformFrame, PlacedCopyIsCreatedWhenPlacedAndStartsNextFrame) {
  Rig rig("Empty");
  rig.frames(1);
  plat::Object* copy = rig.engine.instantiate(plat::TemplateRef{"Probe Copy"}, {1, 2, 0});
  ASSERT_NE(copy, nullptr);
  // No frame has run since the call, so awake must have been called inside instantiate, stamped
  // with the frame that was current then.
  EXPECT_EQ(stamped(), (Strings{"1 copy awake"}));
  rig.frames(1);
  // Start and the first update share frame 2, and awake is not repeated.
  EXPECT_EQ(stamped(), (Strings{"1 copy awake", "2 copy start down=0", "2 copy update"}));
}

// ---------------------------------------------------------------- routines

struct Rhythm {
  double wait;
  int fps;
  long step;  // frames between resumes
};

class PlatformRoutineRhythm : public testing::TestWithParam<Rhythm> {};

TEST_P(PlatformRoutineRhythm, ResumesInTheFirstFrameThatReachesTheWaitsEnd) {
  const Rhythm& r = GetParam();
  Rig rig("Stage");
  // The step must be set before frames are run, since the engine sums these steps to decide when a
  // wait is over.
  rig.dt = 1.0 / r.fps;
  rig.frames(3);
  std::vector<long> resumed;
  rig.probe("Host").startRoutine(beat(&rig.engine, &resumed, r.wait));
  EXPECT_EQ(resumed, std::vector<long>{3}) << "a started routine runs at once up to its first wait";
  // Goes from frame 3 to frame 64. For the longest step, 30, that holds two resumes, in frames 33
  // and 63, so an error that adds up from one wait to the next has a chance to show.
  rig.frames(61);
  std::vector<long> want;
  // The starting frame is the first entry. With a step of 15 the list is 3, 18, 33, 48, 63.
  for (long f = 3; f <= 64; f += r.step) want.push_back(f);
  EXPECT_EQ(resumed, want);
}

// Several waits are whole numbers of steps, where rounding matters: 0.05 s is 3 steps of 1/60 s,
// and a sum that falls a hair short must not push the resume to a fourth frame.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformRoutineRhythm,
                         testing::Values(Rhythm{0.002, 60, 1},  // shorter than a frame: the next frame
                                         Rhythm{0.5, 60, 30},   // 30 summed steps of 1/60 s
                                         Rhythm{0.05, 60, 3},   //
                                         Rhythm{0.5, 30, 15},   //
                                         Rhythm{0, 60, 1},      // never twice in one frame
                                         Rhythm{0.001, 10, 1}));

TEST(PlatformRoutine, AwaitsAnotherRoutineInline) {
  Rig rig("Stage");
  rig.frames(1);
  // Stage has routines of its own, so the counts are compared with this one and not with zero.
  std::size_t before = rig.engine.routineCount();
  rig.probe("Host").startRoutine(outer(&rig.engine));
  // One more, not two: outer is already suspended inside inner here, and an awaited routine is
  // part of the one that awaits it, not an entry of its own.
  EXPECT_EQ(rig.engine.routineCount(), before + 1);
  rig.frames(40);
  // Inner's end, its freeing and outer's resume all fall in frame 31, so returning from an awaited
  // routine costs no frame. Outer's own short wait then moves its end to frame 32.
  EXPECT_EQ(stamped("r "), (Strings{"1 r outer begins", "1 r quick", "1 r inner begins",  //
                                    "31 r inner ends", "31 r inner freed", "31 r outer resumes", "32 r outer ends",
                                    "32 r outer freed"}));
  EXPECT_EQ(rig.engine.routineCount(), before);
}

// A content error thrown inside a routine ends that routine only: it is reported once, with an
// "error" trace line, and the frame and the later frames run on.
TEST(PlatformRoutine, AContentErrorEndsOnlyItsRoutine) {
  // Three places the error can come from: the startRoutine call, a resume by the engine, and a
  // resume that passes through a second routine.
  for (const char* how : {"at once", "after a wait", "in an awaited routine"}) {
    SCOPED_TRACE(how);
    Rig rig("Stage");
    rig.frames(1);
    std::size_t before = rig.engine.routineCount();
    Probe& host = rig.probe("Host");
    // The bystander. It is started first and must tick on in each of the three frames, including
    // the one in which the other routine breaks.
    host.startRoutine(ticks(&rig.engine));
    std::string h = how;
    if (h == "at once")
      host.startRoutine(breaks(&rig.engine, false));
    else
      host.startRoutine(h == "after a wait" ? breaks(&rig.engine, true) : breaksWithin(&rig.engine));
    // A throw at once belongs to the current frame, 1. The other two wait 0.002 s, less than a
    // step, and so break in frame 2.
    long broke = rig.engine.frameNumber() + (h == "at once" ? 0 : 1);
    rig.frames(3);
    EXPECT_EQ(framesOf("r breaks").size(), 1u);
    EXPECT_TRUE(framesOf("r after the throw").empty());
    EXPECT_EQ(rig.errors, std::vector<std::string>{"broken.yaml:3: unknown behaviour class 'X'"});
    ASSERT_EQ(rig.traced("error").size(), 1u);
    // The line is parsed rather than compared as text, so that only the frame number is pinned
    // here.
    EXPECT_EQ(testjson::parse(rig.traced("error")[0]).find("frame")->number, broke);
    EXPECT_EQ(framesOf("r tick").size(), 3u) << "the other routine runs on";
    // The one above the old count is the ticking routine.
    EXPECT_EQ(rig.engine.routineCount(), before + 1) << "the broken routine is gone";
  }
}

// A routine waiting (inside an awaited routine, too) ends with its behaviour: never resumed again, its
// frames freed. The sanitizer build runs this too.
class PlatformRoutineEnd : public testing::TestWithParam<const char*> {};

TEST_P(PlatformRoutineEnd, EndsWithItsBehaviour) {
  std::string how = GetParam();
  Rig rig("Stage");
  rig.frames(1);
  Probe& host = rig.probe("Host");
  // Started in frame 1, it runs up to inner's wait, which would end in frame 31. From here on two
  // nested frames are suspended, and both guards must be released when the behaviour goes.
  host.startRoutine(outer(&rig.engine));
  std::size_t running = rig.engine.routineCount();
  rig.frames(5);
  if (how == "destroy") rig.engine.destroy(&rig.obj("Host"));
  // 0.05 s is three steps, so the object goes long before frame 31 and the wait is still open, as
  // in the other cases.
  if (how == "destroy later") rig.engine.destroy(&rig.obj("Host"), 0.05);
  if (how == "remove behaviour") rig.engine.removeBehaviour(&host);
  if (how == "load") rig.engine.loadScene("Empty");
  // Runs on to frame 66, well past frame 31, so a routine that was wrongly kept would have logged
  // its resume by now.
  rig.frames(60);
  EXPECT_TRUE(framesOf("r inner ends").empty());
  EXPECT_TRUE(framesOf("r outer resumes").empty());
  EXPECT_EQ(framesOf("r inner freed").size(), 1u);
  EXPECT_EQ(framesOf("r outer freed").size(), 1u);
  // A load takes the scene's other routines along and leaves none. The other three ways must drop
  // exactly one and leave the rest of Stage's routines running.
  EXPECT_EQ(rig.engine.routineCount(), how == "load" ? 0u : running - 1);
  EXPECT_EQ(framesOf("host gone").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformRoutineEnd,
                         testing::Values("destroy", "destroy later", "remove behaviour", "load"));

// A routine due in the same frame as one that ends its behaviour is not resumed after it: it is
// dropped, and its frame freed, with the loader's own. The sanitizer build runs this too.
TEST(PlatformRoutine, OneDroppedByAnEarlierDueOneIsNotResumed) {
  Rig rig("Stage");
  rig.frames(1);
  std::vector<long> beats;
  // Both waits are 0.05 s and both begin in frame 1, so both are due in frame 4. The loader has to
  // be started first: it is then resumed first, and the beat is dropped while it is already due.
  rig.probe("Host").startRoutine(loadsAfter(&rig.engine, 0.05));
  rig.probe("Sibling").startRoutine(beat(&rig.engine, &beats, 0.05));
  rig.frames(10);
  EXPECT_EQ(framesOf("r loads").size(), 1u);
  // The single entry is the one beat pushed when it was started in frame 1.
  EXPECT_EQ(beats.size(), 1u) << "resumed after its behaviour was gone";
  EXPECT_EQ(framesOf("r loader freed").size(), 1u);
  // The loader's own entry must be gone as well, although it was the running routine when the
  // scene changed.
  EXPECT_EQ(rig.engine.routineCount(), 0u);
}

// ---------------------------------------------------------------- invocations

TEST(PlatformInvoke, CallsByNameAfterTheDelay) {
  Rig rig("Stage");
  rig.frames(1);
  Probe& host = rig.probe("Host");
  host.invoke("ping", 0.5);
  host.invoke("twice", 0.1);  // an operation that is a routine starts it
  // A delay of zero is not a call on the spot: the trace line below carries frame 2, the frame
  // after the request. No operation answers to this name, so it ends as an unanswered message and
  // not as an error.
  host.invoke("nothing", 0);
  rig.frames(40);
  // 0.5 s is 30 steps counted from frame 1, hence frame 31. In the same way 0.1 s is 6 steps and
  // gives frame 7.
  EXPECT_EQ(stamped("host ping"), (Strings{"31 host ping"}));
  EXPECT_EQ(stamped("host twice"), (Strings{"7 host twice 1", "8 host twice 2"}));
  EXPECT_EQ(rig.traced("unanswered"),
            (Strings{R"({"frame":2,"t":0.033333335,"ev":"unanswered","to":"Host","message":"nothing","arg":null})"}));
}

TEST(PlatformInvoke, CancelDropsEveryPendingInvocationOfThatBehaviourOnly) {
  Rig rig("Stage");
  rig.frames(1);
  Probe& host = rig.probe("Host");
  host.invoke("ping", 0.2);
  host.invoke("twice", 0.3);
  // Same operation and same delay as one of Host's, so a cancel that matched by name or by due
  // time instead of by behaviour would drop this one too.
  rig.probe("Sibling").invoke("ping", 0.2);
  rig.frames(2);
  host.cancelInvoke();
  // Ends at frame 33, beyond the frames in which Host's two invocations would have fired, 13 and
  // 19.
  rig.frames(30);
  EXPECT_TRUE(stamped("host ping").empty());
  EXPECT_TRUE(stamped("host twice").empty());
  EXPECT_EQ(stamped("s ping"), (Strings{"13 s ping"}));
}

// An invocation that falls due in the same frame as the one that cancels it does not fire.
TEST(PlatformInvoke, CancelReachesInvocationsDueInTheSameFrame) {
  Rig rig("Stage");
  rig.frames(1);
  Probe& parent = rig.probe("Parent");
  parent.peer = &rig.obj("Sibling");
  // Asked for before Sibling's ping with the same delay, so both fall due in frame 7 and this one
  // comes first. Swapped round, the ping would be called before anything cancelled it and the test
  // would prove nothing.
  parent.invoke("cancelPeer", 0.1);
  rig.probe("Sibling").invoke("ping", 0.1);
  rig.frames(10);
  EXPECT_EQ(stamped("p cancelPeer"), (Strings{"7 p cancelPeer"}));
  EXPECT_TRUE(stamped("s ping").empty());
}

// ---------------------------------------------------------------- messages

struct Delivery {
  bool broadcast;
  const char* to;
  const char* message;
  // Empty when the message carries no argument. The receiver then hears 0, while the trace shows
  // null, so the trace still tells the two apart.
  std::optional<int> arg;
  Strings heard;       // the log it leaves
  const char* traced;  // the unanswered trace line's fields, or null when answered
};

class PlatformMessageDelivery : public testing::TestWithParam<Delivery> {};

TEST_P(PlatformMessageDelivery, ReachesItsReceiversAtOnce) {
  const Delivery& d = GetParam();
  Rig rig("Stage");
  rig.frames(1);
  // Drops what awake, start and the first update logged, so that the comparison below sees the
  // delivery alone.
  probe::log().clear();
  plat::Object* to = &rig.obj(d.to);
  bool answered =
      d.broadcast ? rig.engine.broadcastMessage(to, d.message, d.arg) : rig.engine.sendMessage(to, d.message, d.arg);
  // Compared before another frame runs: the receivers must have been called inside the send
  // itself.
  EXPECT_EQ(stamped(), d.heard);
  EXPECT_EQ(answered, d.traced == nullptr);
  auto lines = rig.traced("unanswered");
  if (d.traced) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(R"({"frame":1,"t":0.016666668,"ev":"unanswered",)") + d.traced + "}");
  } else {
    EXPECT_TRUE(lines.empty());
  }
}

// A broadcast goes downwards from its target: sent to Child it reaches Child and Grandchild but
// not Parent. A plain send stays at the one object. The last three cases have a valid target that
// nobody answers for, which gives false and one trace line, not an error.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformMessageDelivery,
    testing::Values(Delivery{false, "Parent", "note", 7, {"1 p note 7"}, nullptr},
                    Delivery{true, "Parent", "note", 7, {"1 p note 7", "1 c note 7", "1 g note 7"}, nullptr},
                    Delivery{true, "Child", "note", {}, {"1 c note 0", "1 g note 0"}, nullptr},
                    Delivery{false, "Parent", "ping", {}, {"1 p ping"}, nullptr},
                    Delivery{false, "Mute", "note", 7, {}, R"("to":"Mute","message":"note","arg":7)"},
                    Delivery{true, "Mute", "ping", {}, {}, R"("to":"Mute","message":"ping","arg":null)"},
                    Delivery{false, "Parent", "nosuch", 3, {}, R"("to":"Parent","message":"nosuch","arg":3)"}));

TEST(PlatformMessage, ToARoutineStartsIt) {
  Rig rig("Stage");
  rig.frames(1);
  rig.engine.sendMessage(&rig.obj("Host"), "countdown", 2);
  // The first part runs inside sendMessage, still in frame 1.
  EXPECT_EQ(stamped("host countdown"), (Strings{"1 host countdown 2"}));
  // Runs to frame 21. The lines are 6 frames apart, at 1, 7 and 13, so a countdown that went on
  // below zero would show in frame 19.
  rig.frames(20);
  EXPECT_EQ(stamped("host countdown"), (Strings{"1 host countdown 2", "7 host countdown 1", "13 host countdown 0"}));
}

// ---------------------------------------------------------------- objects

TEST(PlatformObject, PlacedCopyIsNamedCloneAndKeepsItsOwnReferences) {
  Rig rig("Empty");
  rig.frames(1);
  plat::Object* copy = rig.engine.instantiate(plat::TemplateRef{"Probe Copy"}, {1, 2, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Probe Copy(Clone)");
  ASSERT_EQ(copy->childCount(), 1u);
  EXPECT_EQ(copy->child(0)->name(), "Copy Part");
  // The part's world position already includes the place given to the call: the root went to (1,
  // 2, 0) and the part stands one unit above it.
  expectNear(copy->child(0)->position(), {1, 3, 0});
  Probe* p = copy->behaviour<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->peer.get(), copy) << "a field naming the template's root refers to the copy itself";
  // A reference to a part inside the template is likewise turned into one to the copy's own part.
  // Left as it was, copies would act on each other or on the template.
  EXPECT_EQ(p->victim.get(), copy->child(0));
  // Its sound plays when it is placed, as a loaded scene's does.
  ASSERT_TRUE(copy->audio);
  EXPECT_EQ(rig.audio.calls, (Strings{"play " + std::to_string(copy->audio->id()) + " blip 1"}));
  // A copy of a template that is not there is null, and said once, however often it is asked for.
  rig.errors.clear();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(rig.engine.instantiate(plat::TemplateRef{"No Such Template"}, {}), nullptr);
  // Two failed calls, one report. The trace count below is held to the same rule.
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find("No Such Template.yaml:0: no template named \"No Such Template\""), std::string::npos)
      << rig.errors[0];
  EXPECT_EQ(rig.traced("error").size(), 1u);
}

TEST(PlatformObject, RemovalTakesEffectAtTheEndOfTheFrame) {
  Rig rig("Stage");
  rig.frames(1);
  // References and not bare pointers, because they are read again after the objects are gone.
  plat::ObjRef parent = &rig.obj("Parent"), child = &rig.obj("Child"), grandchild = &rig.obj("Grandchild");
  rig.engine.destroy(parent.get());
  EXPECT_TRUE(parent && child) << "removal waits for the end of the frame";
  rig.frames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child) << "children go with their parent";
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(parent.get(), nullptr);
  // A lookup by name must fail as well, not just the references held from before.
  EXPECT_EQ(rig.engine.findAny("Grandchild"), nullptr);
  EXPECT_EQ(stamped("g gone"), (Strings{"2 g gone"}));
  EXPECT_TRUE(rig.engine.find("Sibling"));
}

TEST(PlatformObject, RemovalAfterADelay) {
  Rig rig("Stage");
  rig.frames(1);
  plat::ObjRef sibling = &rig.obj("Sibling");
  rig.engine.destroy(sibling.get(), 0.5);
  // Reaches frame 30, one short of the 30 steps counted from frame 1. The next frame, 31, is the
  // first that reaches the delay's end.
  rig.frames(29);
  EXPECT_TRUE(sibling);
  rig.frames(1);
  EXPECT_FALSE(sibling);
  EXPECT_EQ(stamped("s gone"), (Strings{"31 s gone"}));
}

TEST(PlatformObject, RemovesASingleBehaviour) {
  Rig rig("Stage");
  rig.frames(2);
  plat::Object& pair = rig.obj("Pair");
  ASSERT_EQ(pair.behaviours().size(), 2u);
  // Asked for between frames 2 and 3. The expectations below fix what follows: no update in frame
  // 3, although the goodbye call comes only at the end of that frame.
  rig.engine.removeBehaviour(pair.behaviours()[0].get());
  rig.frames(3);
  EXPECT_EQ(pair.behaviours().size(), 1u);
  EXPECT_EQ(stamped("first u"), (Strings{"1 first update", "2 first update"}));
  EXPECT_EQ(stamped("first gone"), (Strings{"3 first gone"}));
  // Leaves open whether the routine is resumed once more in frame 3, but not later than that.
  EXPECT_LE(framesOf("first routine").back(), 3);
  EXPECT_EQ(stamped("second routine"),
            (Strings{"2 second routine", "3 second routine", "4 second routine", "5 second routine"}));
  // What is left is the routine of the other behaviour on the same object, which must not be
  // dropped along with its neighbour's.
  EXPECT_EQ(rig.engine.routineCount(), 1u);
}

TEST(PlatformObject, RefTellsThatItsObjectIsGone) {
  Rig rig("Keep");
  plat::ObjRef none;
  EXPECT_FALSE(none);
  plat::ObjRef goes = &rig.obj("Goes");
  ASSERT_TRUE(goes);
  EXPECT_EQ(goes->name(), "Goes");
  rig.engine.loadScene("Empty");
  // loadScene only asks for the load; it is done at the end of the next frame. The call to
  // loadImmediately further down needs no frame.
  rig.frames(1);
  EXPECT_FALSE(goes) << "a load removes the scene's objects";
  rig.engine.loadImmediately("Keep");
  // The reference is tied to the object it was given and is not looked up again by name, so it
  // stays false even with a new "Goes" in the scene.
  EXPECT_FALSE(goes) << "a new object of the same name is another object";
  EXPECT_NE(rig.engine.findAny("Goes"), nullptr);
}

// ---------------------------------------------------------------- scene loads

TEST(PlatformLoad, ReplacesTheSceneKeepingSurvivors) {
  Rig rig("Keep");
  rig.frames(1);
  plat::ObjRef stays = &rig.obj("Stays"), once = &rig.obj("Once"), goes = &rig.obj("Goes");
  // Set by hand on one object, so the first load must keep it and use the setting up, and the
  // second must take it.
  once->survival = plat::Survival::NextLoad;
  rig.engine.loadScene("Empty");
  rig.frames(1);
  EXPECT_EQ(rig.engine.sceneName(), "Empty");
  EXPECT_TRUE(stays && once);
  EXPECT_FALSE(goes);
  EXPECT_NE(rig.engine.mainCamera(), nullptr);
  rig.engine.loadScene("Empty");
  rig.frames(2);
  EXPECT_TRUE(stays) << "Always survives every load";
  EXPECT_FALSE(once) << "NextLoad survives one load only";
  EXPECT_EQ(stamped("stays start"), (Strings{"1 stays start down=0"})) << "a survivor does not start again";
  // Frames 1 to 4, one update each: a survivor misses no frame over the two loads and gets no
  // second update in the frame of a load.
  EXPECT_EQ(framesOf("stays update").size(), 4u);
}

class PlatformLoadRefused : public testing::TestWithParam<const char*> {};

TEST_P(PlatformLoadRefused, StaysInItsScene) {
  Rig rig("Keep");
  rig.frames(1);
  rig.engine.loadScene(GetParam());
  rig.frames(1);
  EXPECT_EQ(rig.engine.sceneName(), "Keep");
  EXPECT_NE(rig.engine.findAny("Goes"), nullptr);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find("staying in \"Keep\""), std::string::npos) << rig.errors[0];
  // The one line is from the first load of Keep; a refused load must not write another.
  EXPECT_EQ(rig.traced("scene").size(), 1u);
  EXPECT_EQ(rig.traced("refused").size(), 1u);
}

// Apart from a name with no scene, these are paths. Some lead round to a name that does exist,
// such as "Keep/../Keep", and are still refused: a scene is asked for by its plain name, not by a
// path.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformLoadRefused,
                         testing::Values("Nowhere", "../scenes/Keep", "scenes/Keep", "/Keep", "Keep/../Keep", "..",
                                         ""));

// Every object's id, parents before their children.
std::vector<std::uint64_t> objectIds(const plat::Engine& e) {
  // Ids rather than names, so that an object removed and made again under the same name counts as
  // a change.
  std::vector<std::uint64_t> ids;
  e.forEachObject([&](plat::Object* o) { ids.push_back(o->id()); });
  return ids;
}

// A scene that fails to build or bind changes nothing: the old scene runs on whole and under its name,
// nothing of the broken one is left or ran, and the failure is reported with its file:line.
class PlatformLoadBroken : public testing::TestWithParam<const char*> {};

TEST_P(PlatformLoadBroken, KeepsTheOldSceneWhole) {
  Rig rig("Keep", probe::fixtures() / "broken", probe::fixtures());
  rig.frames(1);
  // A load counts this down, so it shows whether the failing load had already begun to touch the
  // old scene before it gave up.
  rig.obj("Once").survival = plat::Survival::NextLoad;
  const auto before = objectIds(rig.engine);
  rig.engine.loadScene(GetParam());
  // One frame for the load to fail in and one more to show that the old scene is still updated
  // afterwards.
  rig.frames(2);
  EXPECT_EQ(rig.engine.sceneName(), "Keep");
  EXPECT_EQ(objectIds(rig.engine), before) << "the same objects, no more and no fewer";
  EXPECT_EQ(rig.obj("Once").survival, plat::Survival::NextLoad) << "a load that failed used up no survival";
  EXPECT_EQ(framesOf("goes update"), (std::vector<long>{1, 2, 3}));
  // Prefixes that match the broken scene's awake and start lines: the failure has to be found
  // before the first of its objects is called.
  EXPECT_TRUE(stamped("host a").empty() && stamped("host s").empty()) << "nothing of the broken scene ran";
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find(std::string(GetParam()) + ".yaml:"), std::string::npos) << rig.errors[0];
  EXPECT_NE(rig.errors[0].find("staying in \"Keep\""), std::string::npos) << rig.errors[0];
  EXPECT_EQ(rig.traced("error").size(), 1u);
  EXPECT_EQ(rig.traced("scene").size(), 1u);
  // A failed load must not leave the engine stuck with a half-done request.
  rig.engine.loadScene("Empty");
  rig.frames(1);
  EXPECT_EQ(rig.engine.sceneName(), "Empty") << "a later load still works";
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformLoadBroken,
                         testing::Values("Unknown Class", "Unknown Field", "Missing Object", "Bad Number", "Bad Line",
                                         "Unknown Key"));

// A copy that fails half-way leaves nothing behind: no object, no behaviour, no sound; the call returns
// null and the game goes on.
TEST(PlatformObject, AFailingCopyLeavesNothingBehind) {
  Rig rig("Keep", probe::fixtures() / "broken", probe::fixtures());
  rig.frames(1);
  const auto before = objectIds(rig.engine);
  // Drops the calls made by Keep itself, so that what is checked below comes from the failing
  // copies or from later.
  rig.audio.calls.clear();
  for (const char* name : {"Broken Child", "Bad Template"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rig.engine.instantiate(plat::TemplateRef{name}, {}), nullptr);
    EXPECT_EQ(objectIds(rig.engine), before);
    EXPECT_EQ(rig.engine.findAny(std::string(name) + "(Clone)"), nullptr);
  }
  // Gives a leftover behaviour the chance to start and update, which would then show in the log.
  rig.frames(2);
  EXPECT_TRUE(stamped("half a").empty() && stamped("half s").empty() && stamped("half u").empty());
  // rfind with position 0 tests for the prefix, and it covers "play loop" too. Other calls, such
  // as a release, are allowed.
  for (auto& c : rig.audio.calls) EXPECT_NE(c.rfind("play", 0), 0u) << c;
  // One for each template: unlike the same missing template asked for twice, two different
  // failures are both reported.
  ASSERT_EQ(rig.errors.size(), 2u);
  EXPECT_NE(rig.errors[0].find("Broken Child.yaml:11: unknown behaviour class 'ProbeNoSuchClass'"), std::string::npos)
      << rig.errors[0];
  EXPECT_EQ(rig.traced("error").size(), 2u);
  EXPECT_EQ(framesOf("goes update"), (std::vector<long>{1, 2, 3}));
}

// ---------------------------------------------------------------- the pick

struct Layering {
  int layer, order;
  float z;
};

struct Overlap {
  Layering top, under;
};

class PlatformPickOverlap : public testing::TestWithParam<Overlap> {};

// The collider drawn on top wins, whichever was made first.
TEST_P(PlatformPickOverlap, ReturnsTheColliderDrawnOnTop) {
  // With one creation order, a pick that simply returned the first or the last match could pass by
  // luck.
  for (bool topFirst : {true, false}) {
    Rig rig("Empty");
    auto make = [&](const char* name, Layering l) {
      plat::Object* o = rig.engine.create(name);
      // Both colliders get the same place, so both cover the picked point: 2 by 2 around (0.2,
      // 0.1) spans -0.8 to 1.2 in x and -0.9 to 1.1 in y. Depth differs but does not keep the
      // point from hitting; it only helps to rank the hits.
      o->setLocalPosition({0.2f, 0.1f, l.z});
      o->sprite.emplace();
      o->sprite->layer = l.layer;
      o->sprite->order = l.order;
      o->collider.emplace();
      o->collider->size = {2, 2};
    };
    if (topFirst) make("top", GetParam().top);
    make("under", GetParam().under);
    if (!topFirst) make("top", GetParam().top);
    plat::Object* hit = rig.engine.pick({0.5f, 0.5f, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "top") << (topFirst ? "top made first" : "top made last");
  }
}

// In each case the keys that rank lower speak for the other object, so a comparison in the wrong
// order fails. The smaller z is the nearer one.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformPickOverlap,
                         testing::Values(Overlap{{1, 0, 5}, {0, 9, -5}},  // layer before order and depth
                                         Overlap{{0, 2, 5}, {0, 1, -5}},  // order before depth
                                         Overlap{{0, 0, -1}, {0, 0, 1}},  // then the nearer
                                         Overlap{{-1, 3, 0}, {-2, 7, -9}}));

TEST(PlatformPick, SkipsWhatCannotBeHit) {
  Rig rig("Empty");
  auto make = [&](const char* name) {
    plat::Object* o = rig.engine.create(name);
    // No sprite is added, and "far" is still hit: a collider can be picked without a picture.
    o->collider.emplace();
    return o;
  };
  // This one and the next two sit at the origin and would cover (0.1, 0.1) if they could be hit,
  // so the null pick below tests all three together.
  make("hidden")->setActive(false);
  make("off")->collider->enabled = false;
  make("flat")->setLocalScale({0, 0, 1});  // a button scaled down to nothing catches no tap
  plat::Object* far = make("far");
  far->setLocalPosition({3, 0, 0});
  EXPECT_EQ(rig.engine.pick({0.1f, 0.1f, 0}), nullptr);
  // A collider left at its default size is 1 by 1 around its object, so at x = 3 it reaches from
  // 2.5 to 3.5. That puts 3.4 inside and 3.6 outside.
  EXPECT_EQ(rig.engine.pick({3.4f, -0.4f, 0}), far);
  EXPECT_EQ(rig.engine.pick({3.6f, 0, 0}), nullptr);
}

// The pick keeps each collider's corners while it stays where it is: every change shows at the next pick.
TEST(PlatformPick, FollowsAColliderThatChanges) {
  using Change = std::function<void(plat::Object & holder, plat::Object & button)>;
  // Each change takes the button off the picked point (0.45, 0.9) through a different input to its
  // corners. Moving the holder to x = 3, for one, puts the button at 2.5, spanning 2 to 3. Scaling
  // the holder by 0.1 leaves it only 0.1 high on either side.
  const std::pair<const char*, Change> changes[] = {
      {"moved",
       [](auto&, auto& b) {
         b.setLocalPosition({3, 0, 0});
       }},
      {"holder moved",
       [](auto& h, auto&) {
         h.setPosition({3, 0, 0});
       }},
      {"holder scaled",
       [](auto& h, auto&) {
         h.setLocalScale({0.1f, 0.1f, 1});
       }},
      {"holder turned", [](auto& h, auto&) { h.setLocalRotation(plat::Quat::euler(0, 0, 45)); }},
      {"resized",
       [](auto&, auto& b) {
         b.collider->size = {0.1f, 0.1f};
       }},
      {"offset",
       [](auto&, auto& b) {
         b.collider->offset = {2, 0};
       }},
      {"moved out of its holder", [](auto&, auto& b) { b.setParent(nullptr, false); }},
  };
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Rig rig("Empty");
    plat::Object* holder = rig.engine.create("holder");
    holder->setLocalPosition({0.5f, 0, 0});
    plat::Object* button = rig.engine.create("button", holder);
    // Cancels the holder's offset, so the button lies around the origin and spans -0.5 to 0.5 by
    // -1 to 1. The picked point is just inside its corner. The offset also makes a turn or scaling
    // of the holder move the button.
    button->setLocalPosition({-0.5f, 0, 0});
    button->collider.emplace();
    button->collider->size = {1, 2};
    // More than a check of the setup: this pick makes the engine work out and keep the corners
    // that the change then has to invalidate.
    ASSERT_EQ(rig.engine.pick({0.45f, 0.9f, 0}), button);
    change(*holder, *button);
    EXPECT_EQ(rig.engine.pick({0.45f, 0.9f, 0}), nullptr);
  }
}

// ---------------------------------------------------------------- audio

// What an item shows, every field of both kinds, so that a field left over from another item shows.
std::string shown(const plat::DrawItem& it) {
  std::ostringstream out;
  auto color = [&](plat::Color c) { out << " rgba " << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a; };
  // The quad's fields are printed for a text item too, and the text's for a quad, since a value
  // left in the unused half is just what has to show.
  out << (it.kind == plat::DrawItem::Kind::Quad ? "quad '" : "text '") << it.quad.picture << "'";
  for (auto c : it.quad.corners) out << ' ' << c.x << ',' << c.y;
  color(it.quad.color);
  out << " | '" << it.text.text << "' " << it.text.anchor.x << ',' << it.text.anchor.y << ' ' << it.text.lineHeight;
  color(it.text.color);
  out << ' ' << int(it.text.align) << ' ' << it.text.screenSpace;
  return out.str();
}

std::vector<std::string> shown(const plat::DrawList& list) {
  std::vector<std::string> out;
  for (auto& it : list.items) out.push_back(shown(it));
  return out;
}

plat::Object* sprite(Rig& rig, const std::string& picture, Layering l) {
  plat::Object* o = rig.engine.create(picture);
  o->setLocalPosition({0, 0, l.z});
  o->sprite.emplace();
  o->sprite->picture = picture;
  o->sprite->layer = l.layer;
  o->sprite->order = l.order;
  return o;
}

TEST(PlatformDrawList, BackToFrontWithTiesInTreeOrder) {
  Rig rig("Empty");
  // Made first but drawn last, so the order cannot come from the tree alone.
  sprite(rig, "top layer", {2, -5, -9});
  sprite(rig, "near", {0, 0, -1});
  sprite(rig, "tie 1", {0, 0, 0});
  sprite(rig, "far", {0, 0, 3});
  sprite(rig, "tie 2", {0, 0, 0});
  sprite(rig, "higher order", {0, 4, 9});
  plat::Object* label = sprite(rig, "under its text", {1, 0, 0});
  label->text.emplace();
  label->text->text = "over its sprite";
  // The same layer as its own sprite. The sprite must then come first, or it would hide the text.
  label->text->layer = 1;
  sprite(rig, "tie 3", {0, 0, 0});
  std::vector<std::string> order;
  for (auto& it : rig.engine.drawList().items)
    order.push_back(it.kind == plat::DrawItem::Kind::Quad ? it.quad.picture : it.text.text);
  // Layer 0 comes first: z 3, the three ties at z 0 in the order they were made, then z -1. Order
  // 4 follows in spite of its z of 9, and layers 1 and 2 come last.
  EXPECT_EQ(order, (Strings{"far", "tie 1", "tie 2", "tie 3", "near", "higher order", "under its text",
                            "over its sprite", "top layer"}));
}

// The window writes each frame's list over the last one's: what it holds then is what a new list holds,
// whatever the last one held (more items, fewer, of the other kind, labels).
TEST(PlatformDrawList, AListWrittenOverAnotherIsTheFreshList) {
  Rig rig("Empty");
  // Such a string owns memory outside itself, so a reused item has a buffer to take over or
  // release when a shorter name is written over it.
  plat::Object* a = sprite(rig, "a picture with a name too long to sit in the string itself", {0, 1, 0});
  plat::Object* b = sprite(rig, "b", {0, 2, 0});
  plat::Object* c = sprite(rig, "c", {0, 0, 0});
  b->text.emplace();
  b->text->text = "a text that becomes a picture in the next list";
  b->text->align = plat::TextAlign::Right;
  using Change = std::function<void()>;
  const std::pair<const char*, Change> changes[] = {
      {"nothing changed", [] {}},
      {"kinds swap places",
       [&] {
         b->text.reset();
         c->text.emplace();
         c->text->text = "new";
         a->sprite->order = 3;
       }},
      {"items go", [&] { a->setActive(false); }},
      {"a label comes", [&] { rig.engine.guiLabel(10, 20, 100, 30, "label"); }},
      {"items come", [&] { a->setActive(true); }},
      {"all go",
       [&] {
         a->setActive(false);
         b->setActive(false);
         c->setActive(false);
       }},
      {"all come back",
       [&] {
         a->setActive(true);
         b->setActive(true);
         c->setActive(true);
       }},
  };
  // Stays outside the loop, so each list is written over what the previous change left there, not
  // over an empty one.
  plat::DrawList reused;
  rig.engine.guiLabel(0, 0, 50, 50, "a label that goes");
  rig.engine.drawList(reused);
  for (auto& [what, change] : changes) {
    rig.frames(1);
    // Comes after the frame, with no other frame before the two lists are asked for, so both see
    // the same state, the new label included.
    change();
    plat::DrawList fresh = rig.engine.drawList();
    // The same call as above but for its target, so a difference between the two can only come
    // from what the reused list held before.
    rig.engine.drawList(reused);
    EXPECT_EQ(shown(reused), shown(fresh)) << what;
  }
}

TEST(PlatformAudio, SourceVolumeStaysWithinZeroAndOne) {
  Rig rig("Transforms");
  EXPECT_EQ(rig.obj("Loud").audio->volume(), 1.0f) << "clamped when loaded";
  plat::AudioSource& a = rig.obj("Loud").addAudio();
  // Steps from the volume read back, not from a counter: 1 gives 0.7, 0.4 and 0.1, then -0.2 is
  // held at 0, and the fifth step starts from 0 again.
  for (int i = 0; i < 5; ++i) a.setVolume(a.volume() - 0.3f);  // a fade stepping past the bound
  EXPECT_EQ(a.volume(), 0.0f);
  a.setVolume(1.7f);
  EXPECT_EQ(a.volume(), 1.0f);
  std::string id = std::to_string(a.id());
  // Five steps and the final 1.7, each passed on once. The fourth and fifth both send 0: a volume
  // that stays the same is still sent.
  ASSERT_EQ(rig.audio.calls.size(), 6u);
  EXPECT_EQ(rig.audio.calls[0], "setVolume " + id + " 0.7") << "the output sees the source's volume";
  EXPECT_EQ(rig.audio.calls[3], "setVolume " + id + " 0");
  EXPECT_EQ(rig.audio.calls[4], "setVolume " + id + " 0");
  EXPECT_EQ(rig.audio.calls[5], "setVolume " + id + " 1");
}

TEST(PlatformAudio, StopEndsTheSourcesOneShots) {
  Rig rig("Empty");
  plat::Object* box = rig.engine.create("Jukebox");
  plat::AudioSource& a = box->addAudio();
  a.clip = "song";
  a.setVolume(0.5f);
  // Fired before the clip starts, with the source's volume of 0.5. It and the clip go out under
  // the same source id, so the single "stop" by id is what ends both.
  a.playOneShot("click");
  a.play();
  EXPECT_TRUE(a.isPlaying());
  a.stop();
  EXPECT_FALSE(a.isPlaying());
  std::string id = std::to_string(a.id());
  EXPECT_EQ(rig.audio.calls, (Strings{"setVolume " + id + " 0.5", "oneShot " + id + " click 0.5",
                                      "play loop " + id + " song 0.5", "stop " + id}));
  auto sounds = rig.traced("sound");
  // One-shot, play and stop. Setting the volume is not traced as a sound.
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NE(sounds[0].find(R"("clip":"click","source":"Jukebox","how":"oneshot")"), std::string::npos);
  EXPECT_NE(sounds[2].find(R"("clip":"song","source":"Jukebox","how":"stop")"), std::string::npos);
  rig.audio.calls.clear();
  rig.engine.destroy(box);
  rig.frames(1);
  // The stop is sent again although the source was stopped before, and it comes ahead of the
  // release, after which the id is done with.
  EXPECT_EQ(rig.audio.calls, (Strings{"stop " + id, "release " + id})) << "a removed object's sounds end";
}

// ---------------------------------------------------------------- transforms

TEST(PlatformTransform, WorldAndLocalPositionUnderAParent) {
  Rig rig("Transforms");
  plat::Object& pivot = rig.obj("Pivot");
  plat::Object& arm = rig.obj("Arm");
  ASSERT_EQ(arm.parent(), &pivot);
  expectNear(arm.localPosition(), {1, 0, 0});
  expectNear(arm.position(), {1, 4, 0});  // (1, 2) + the local (1, 0) scaled by 2, turned 90 degrees
  expectNear(arm.lossyScale(), {2, 2, 2});
  arm.setPosition({-1, 2, 4});
  // The way back: less the pivot's (1, 2, 0) it is (-2, 0, 4), turned by -90 degrees (0, 2, 4),
  // halved (0, 1, 2).
  expectNear(arm.localPosition(), {0, 1, 2});
  expectNear(arm.position(), {-1, 2, 4});
  pivot.setLocalPosition({0, 0, 0});
  // The local (0, 1, 2) is unchanged; doubled it is (0, 2, 4) and turned (-2, 0, 4), now without
  // the pivot's offset.
  expectNear(arm.position(), {-2, 0, 4});
}

// The world placement is kept once read; every change above an object must reach it.
TEST(PlatformTransform, AKeptWorldPlacementFollowsEveryChangeAbove) {
  using Change = std::function<void(plat::Object & pivot, plat::Object & arm, plat::Object & other)>;
  const std::pair<const char*, Change> changes[] = {
      {"place",
       [](auto& pivot, auto&, auto&) {
         pivot.setLocalPosition({5, -1, 2});
       }},
      {"world place",
       [](auto& pivot, auto&, auto&) {
         pivot.setPosition({-2, 3, 0});
       }},
      {"rotation", [](auto& pivot, auto&, auto&) { pivot.setLocalRotation(plat::Quat::euler(0, 30, 45)); }},
      {"world rotation", [](auto&, auto& arm, auto&) { arm.setRotation(plat::Quat::euler(10, 0, 0)); }},
      {"scale",
       [](auto& pivot, auto&, auto&) {
         pivot.setLocalScale({1, 3, 0.5f});
       }},
      {"parent", [](auto&, auto& arm, auto& other) { arm.setParent(&other, false); }},
      {"new parent's place",
       [](auto&, auto& arm, auto& other) {
         arm.setParent(&other);
         // Moving the new parent after the switch shows that the arm now follows Other and no
         // longer the pivot.
         other.setLocalPosition({7, 7, 7});
       }},
  };
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Rig rig("Transforms");
    plat::Object &pivot = rig.obj("Pivot"), &arm = rig.obj("Arm"), &other = rig.obj("Other");
    // Two levels below the pivot, so a change there has to get past the arm to reach it. One that
    // marked just the direct children as out of date would fail here.
    plat::Object* tip = rig.engine.create("Tip", &arm);
    tip->setLocalPosition({1, 0.5f, 0});
    tip->setLocalScale({2, 1, 1});
    (void)tip->position(), (void)tip->rotation(), (void)tip->lossyScale();  // kept from here on
    change(pivot, arm, other);
    // What the placement is, worked out afresh from the local values up the tree.
    plat::Quat rot = tip->localRotation();
    plat::Vec3 scale = tip->localScale();
    // Starts from the object's current parent, so it also follows a change of parent. Rotations
    // are multiplied with the outer one on the left; scales are multiplied component by component,
    // without regard to rotation.
    for (plat::Object* o = tip->parent(); o; o = o->parent()) {
      rot = o->localRotation() * rot;
      scale = {scale.x * o->localScale().x, scale.y * o->localScale().y, scale.z * o->localScale().z};
    }
    expectNear(tip->position(), tip->parent()->transformPoint(tip->localPosition()));
    // Turns a vector instead of comparing quaternions, because q and -q stand for the same
    // rotation. Its three components differ, so swapped axes would show.
    expectNear(tip->rotation().rotate({1, 2, 3}), rot.rotate({1, 2, 3}));
    expectNear(tip->lossyScale(), scale);
  }
}

struct Turn {
  plat::Vec3 euler, in, out;
};

class PlatformEuler : public testing::TestWithParam<Turn> {};

TEST_P(PlatformEuler, AppliesAboutZThenXThenY) {
  const Turn& t = GetParam();
  expectNear(plat::Quat::euler(t.euler.x, t.euler.y, t.euler.z).rotate(t.in), t.out);
}

// The first three fix the direction of a turn about one axis, the others the order. For (90, 0,
// 90), z takes (1, 0, 0) to (0, 1, 0) and x takes that to (0, 0, 1); with x first the result would
// be (0, 1, 0).
INSTANTIATE_TEST_SUITE_P(Platform, PlatformEuler,
                         testing::Values(Turn{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},     //
                                         Turn{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},     //
                                         Turn{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},     //
                                         Turn{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},    // z before x
                                         Turn{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},    // z before y
                                         Turn{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}));  // x before y

TEST(PlatformTransform, LoadedRotationIsEulerDegrees) {
  Rig rig("Transforms");
  // The arm turns 90 about z, then 90 about x, inside a pivot turned 90 about z.
  expectNear(rig.obj("Arm").rotation().rotate({1, 0, 0}), {0, 0, 1});
  // Up is the local (0, 1, 0): the arm's z turn makes it (-1, 0, 0), its x turn leaves that alone,
  // and the pivot's z turn makes it (0, -1, 0).
  expectNear(rig.obj("Arm").up(), {0, -1, 0});
}

TEST(PlatformTransform, ReparentingKeepsTheWorldPlacement) {
  Rig rig("Transforms");
  plat::Object& pivot = rig.obj("Pivot");
  plat::Object& arm = rig.obj("Arm");
  plat::Object& other = rig.obj("Other");
  // The second point lies off the arm's origin on all three axes, so a lost rotation or scale
  // shows even where the position alone would be right.
  plat::Vec3 pos = arm.position(), tip = arm.transformPoint({0.5f, -1, 0.25f});
  // To another parent, to none, and back to the first, so the local values can be compared with
  // the ones loaded.
  for (plat::Object* to : {&other, static_cast<plat::Object*>(nullptr), &pivot}) {
    arm.setParent(to);
    EXPECT_EQ(arm.parent(), to);
    expectNear(arm.position(), pos);
    expectNear(arm.transformPoint({0.5f, -1, 0.25f}), tip);
  }
  // The former parent must have let go of the arm, and the pivot, which got it back, must list it
  // once.
  EXPECT_EQ(other.childCount(), 0u);
  ASSERT_EQ(pivot.childCount(), 1u);
  EXPECT_EQ(pivot.child(0), &arm);
  expectNear(arm.localPosition(), {1, 0, 0});
  pivot.setParent(&arm);  // never under its own child
  EXPECT_EQ(pivot.parent(), nullptr);
  // With false the local values are kept and the world placement changes, the reverse of the
  // default used above.
  arm.setParent(&other, false);
  expectNear(arm.localPosition(), {1, 0, 0});
  expectNear(arm.position(), {-3, -0.5f, 1});
}

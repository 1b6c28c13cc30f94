// The headless runner: the input script's commands, the input each frame sees, and what reaches the trace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "platform/trace.h"
#include "platform_probe.h"

using probe::Rig;
using probe::stamped;
using Kind = plat::ScriptCommand::Kind;
using Strings = std::vector<std::string>;

namespace {

// For scripts that are meant to be valid. A parse error marks the test as failed but does not stop
// it: the caller goes on with an empty list of commands.
std::vector<plat::ScriptCommand> parse(const std::string& text) {
  std::istringstream in(text);
  auto parsed = plat::parseInputScript(in);
  if (auto* error = plat::failed(parsed)) {
    ADD_FAILURE() << error->text() << " in:\n" << text;
    return {};
  }
  return std::get<0>(parsed);
}

// Runs a script over a first scene (the Pointer scene unless told); returns the runner's status.
struct ScriptRun {
  // The rig starts without a scene, and the constructor below asks for one with loadScene instead
  // of loadImmediately. The load is thus still pending when the script begins, which the tests of
  // commands placed before the first frame depend on.
  Rig rig{nullptr};
  std::ostringstream err;
  // Neither 0 nor 2, the two results the tests expect, so a status that was never set cannot pass
  // for either.
  int status = -1;
  std::vector<std::string> shots;

  explicit ScriptRun(const std::string& script, const char* scene = "Pointer") {
    rig.engine.loadScene(scene);
    plat::HeadlessRunner runner(rig.engine, 60,
                                [this](const plat::DrawList& list, const std::filesystem::path& png, std::string*) {
                                  // No picture is written: a shot is kept as its path and the
                                  // number of items drawn, such as "shot.png 0" for a scene that
                                  // shows nothing.
                                  shots.push_back(png.string() + " " + std::to_string(list.items.size()));
                                  return true;
                                });
    status = runner.run(parse(script), "test.script", err);
  }
};

}  // namespace

// ---------------------------------------------------------------- the parser

struct Parsed {
  // The members after `kind` default to what the parser must leave in the parts a command does not
  // use, so each case also checks that nothing stray was filled in.
  const char* line;
  Kind kind;
  const char* name = "";
  const char* value = "";
  int count = 0;
  double seconds = 0;
  plat::Vec2 point{};
};

class PlatformScriptParse : public testing::TestWithParam<Parsed> {};

TEST_P(PlatformScriptParse, ReadsEveryCommand) {
  const Parsed& p = GetParam();
  auto cmds = parse(std::string("# a comment\n\n") + p.line + "   # and a trailing one\r\n");
  ASSERT_EQ(cmds.size(), 1u);
  const plat::ScriptCommand& c = cmds[0];
  EXPECT_EQ(c.kind, p.kind);
  EXPECT_EQ(c.line, 3);
  EXPECT_EQ(c.name, p.name);
  EXPECT_EQ(c.value, p.value);
  EXPECT_EQ(c.count, p.count);
  EXPECT_DOUBLE_EQ(c.seconds, p.seconds);
  EXPECT_FLOAT_EQ(c.point.x, p.point.x);
  EXPECT_FLOAT_EQ(c.point.y, p.point.y);
}

// Names may hold spaces, so a number or value that follows one is taken from the end: "hold Choice
// 3 45" is the name "Choice 3" with count 45, and "pref Choice 9 1" is the key "Choice 9" with
// value "1". "dump prefs" is a kind of its own and not an object named prefs, and a bare "release"
// needs no name.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformScriptParse,
    testing::Values(Parsed{"frames 12", Kind::Frames, "", "", 12}, Parsed{"wait 0.75", Kind::Wait, "", "", 0, 0.75},
                    Parsed{"press Rewind(Clone)", Kind::Press, "Rewind(Clone)"},
                    Parsed{"release Choice 1", Kind::Release, "Choice 1"}, Parsed{"release", Kind::ReleaseHere},
                    Parsed{"tap marisot intro bg", Kind::Tap, "marisot intro bg"},
                    Parsed{"hold Choice 3 45", Kind::Hold, "Choice 3", "", 45},
                    Parsed{"point 1.5 -2", Kind::Point, "", "", 0, 0, {1.5f, -2}},
                    Parsed{"pressat -3 0.25", Kind::PressAt, "", "", 0, 0, {-3, 0.25f}},
                    Parsed{"releaseat 4 5", Kind::ReleaseAt, "", "", 0, 0, {4, 5}}, Parsed{"back", Kind::Back},
                    Parsed{"pref Choice 9 1", Kind::Pref, "Choice 9", "1"},
                    Parsed{"pref Volume 0.7", Kind::Pref, "Volume", "0.7"},
                    Parsed{"load Scene - Duo Ending", Kind::Load, "Scene - Duo Ending"},
                    Parsed{"dump Choice 2 (Clone)", Kind::Dump, "Choice 2 (Clone)"},
                    Parsed{"dump prefs", Kind::DumpPrefs},
                    Parsed{"screenshot out/title.png", Kind::Screenshot, "out/title.png"}));

class PlatformScriptBadLine : public testing::TestWithParam<const char*> {};

TEST_P(PlatformScriptBadLine, IsReportedWithItsLineNumber) {
  // Four good lines come first, a comment and an empty one among them, so the bad line is number 5
  // only if those two are counted as well. The good line after it must not hide the error.
  std::istringstream in(std::string("frames 1\n# fine so far\n\ntap Start\n") + GetParam() + "\nframes 1\n");
  auto parsed = plat::parseInputScript(in);
  auto* error = plat::failed(parsed);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 5);
  EXPECT_FALSE(error->message.empty());
}

// Beside missing and unreadable arguments, these cover a hold of zero frames, negative counts and
// times, an extra argument where none is taken, and preference values written with an exponent.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformScriptBadLine,
                         testing::Values("jump 3", "frames", "frames two", "frames -1", "wait soon", "wait -1", "press",
                                         "tap", "hold Start", "hold Start 0", "point 1", "point 1 2 3", "pressat x 2",
                                         "releaseat 1", "back now", "pref Volume", "pref Volume loud",
                                         "pref Volume 1e3", "pref Volume 1.0e39", "load", "dump", "screenshot"));

// ---------------------------------------------------------------- the runner

// What each frame sees: the button's edges, the back key, and the object under the pointer, which the
// runner puts at the centre of the named collider.
TEST(PlatformRunner, PlaysPointerCommandsFrameByFrame) {
  // A tap takes two frames, press and release. "hold ... 3" takes four: the button is down in
  // frames 3 to 5 and comes up in frame 6. Frames 7 to 10 come from one command each, and the
  // pointer stays where it was last put, so "release" and "back" still report the object under it.
  ScriptRun run("tap Target\nhold Choice 9 (Clone) 3\nframes 1\npressat 5.5 -2\nrelease\nback\n");
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(stamped("w input"),
            (Strings{"1 w input DH-- over Target", "2 w input --U- over Target", "3 w input DH-- over Choice 9 (Clone)",
                     "4 w input -H-- over Choice 9 (Clone)", "5 w input -H-- over Choice 9 (Clone)",
                     "6 w input --U- over Choice 9 (Clone)", "7 w input ---- over Choice 9 (Clone)",
                     "8 w input DH-- over Choice 9 (Clone)", "9 w input --U- over Choice 9 (Clone)",
                     "10 w input ---B over Choice 9 (Clone)"}));
}

// Commands that run no frame, placed first, act before the first scene's start-up and see its camera.
class PlatformRunnerFirst : public testing::TestWithParam<const char*> {};

TEST_P(PlatformRunnerFirst, PointsInTheFirstScenesView) {
  ScriptRun run(GetParam());
  EXPECT_EQ(run.status, 0) << run.err.str();
  Strings seen = stamped("w input");
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen[0].find("over Target"), std::string::npos) << seen[0];
}

// "point" runs no frame, so it needs a later command that does before anything is logged; pressat
// and releaseat run one themselves.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformRunnerFirst,
                         testing::Values("point 2 1\nframes 1\n", "pressat 2 1\n", "releaseat 2 1\n",
                                         "pref firstTime 1\npoint 2 1\nrelease\n"));

// The way a value is written picks its type: 1 and -2 are stored as ints, 0.7 as a float. The pref
// events carry frame 0 because they come before any frame has run, and the prefs dump lists its
// keys in sorted order, not in the order they were set.
TEST(PlatformRunner, StoresPrefsAndWritesShortestFloats) {
  ScriptRun run("pref Choice 9 1\npref Volume 0.7\npref Offset -2\nframes 1\ndump prefs\ndump Label\n");
  EXPECT_EQ(run.status, 0) << run.err.str();
  auto& values = run.rig.prefs.values();
  ASSERT_EQ(values.count("Choice 9"), 1u);
  EXPECT_FALSE(values.at("Choice 9").isFloat);
  EXPECT_EQ(run.rig.prefs.getInt("Choice 9"), 1);
  EXPECT_TRUE(values.at("Volume").isFloat);
  EXPECT_EQ(run.rig.prefs.getFloat("Volume"), 0.7f);
  EXPECT_EQ(run.rig.prefs.getInt("Offset"), -2);
  EXPECT_EQ(run.rig.traced("pref"),
            (Strings{R"({"frame":0,"t":0,"ev":"pref","key":"Choice 9","type":"int","value":1})",
                     R"({"frame":0,"t":0,"ev":"pref","key":"Volume","type":"float","value":0.7})",
                     R"({"frame":0,"t":0,"ev":"pref","key":"Offset","type":"int","value":-2})"}));
  EXPECT_EQ(run.rig.traced("prefs"),
            (Strings{R"({"frame":1,"t":0.016666668,"ev":"prefs","values":{"Choice 9":1,"Offset":-2,"Volume":0.7}})"}));
  EXPECT_EQ(run.rig.traced("dump"),
            (Strings{R"({"frame":1,"t":0.016666668,"ev":"dump","name":"Label","exists":true,"active":true,)"
                     R"("position":[0.1,0.7,0],"localPosition":[0.1,0.7,0],"scale":[1,1,1],)"
                     R"("text":"Hi","fontSize":40,"textColor":[1,0.5,0.25,1],)"
                     R"("sprite":"","color":[0.3,0.6,0.9,1],"materialColor":[1,1,1,0.7],"collider":false})"}));
}

TEST(PlatformRunner, DumpsObjectsActiveOrNotAndSaysWhenOneIsMissing) {
  // A dump of a missing object is an answer, not an error, so the status stays 0; a tap on the
  // same name ends the run with status 2.
  ScriptRun run("frames 1\ndump Hidden\ndump Nobody\n");
  EXPECT_EQ(run.status, 0) << run.err.str();
  auto dumps = run.rig.traced("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(dumps[0].find(R"("name":"Hidden","exists":true,"active":false,)"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[1], R"({"frame":1,"t":0.016666668,"ev":"dump","name":"Nobody","exists":false})");
}

TEST(PlatformRunner, WaitsAndLoadsByName) {
  // Half a second at 60 frames per second is 30 frames and the load adds one, which makes 31. The
  // screenshot adds none.
  ScriptRun run("wait 0.5\nload Empty\nscreenshot shot.png\n");
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.rig.engine.frameNumber(), 31);
  EXPECT_EQ(run.rig.engine.sceneName(), "Empty");
  EXPECT_EQ(run.shots, (Strings{"shot.png 0"}));
}

struct Clocked {
  const char* script;
  long frames;  // the frames the whole script runs
};

class PlatformRunnerClock : public testing::TestWithParam<Clocked> {};

// Game time starts with frame 1, whatever no-frame command came first and loaded the first scene early;
// a load lets the title's start-up have a frame of its own first.
TEST_P(PlatformRunnerClock, CountsFromTheFirstFrame) {
  ScriptRun run(GetParam().script);
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.rig.engine.frameNumber(), GetParam().frames);
}

// A wait of 0.01 s is 0.6 of a frame and still runs a whole one. The dump, point and screenshot in
// front add nothing to the count, and a load as the first command to run frames takes two.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformRunnerClock,
                         testing::Values(Clocked{"wait 0.5\n", 30}, Clocked{"dump Label\nwait 0.5\n", 30},
                                         Clocked{"point 2 1\nwait 0.01\n", 1},
                                         Clocked{"screenshot a.png\nwait 0.05\n", 3}, Clocked{"load Empty\n", 2},
                                         Clocked{"dump Label\nload Empty\n", 2}));

// The game's quit ends the run at once, in the middle of a tap or a hold too.
TEST(PlatformRunner, EndsWhenTheGameQuits) {
  // Left alone, the tap would go on to its release in frame 2 and the hold would keep the button
  // down through frame 4. The count of 1 shows that neither finished.
  for (const char* script : {"tap Target\nframes 5\n", "hold Target 4\nback\n"}) {
    ScriptRun run(script, "Quit");
    EXPECT_EQ(run.status, 0) << run.err.str();
    EXPECT_EQ(run.rig.engine.frameNumber(), 1) << script;
    EXPECT_EQ(run.rig.traced("quit"), (Strings{R"({"frame":1,"t":0.016666668,"ev":"quit"})"})) << script;
  }
}

struct Failing {
  const char* script;
  const char* message;  // a part of the message after "test.script:LINE: "
  int line;
};

class PlatformRunnerError : public testing::TestWithParam<Failing> {};

TEST_P(PlatformRunnerError, StopsWithStatusTwoNamingTheLine) {
  ScriptRun run(GetParam().script);
  EXPECT_EQ(run.status, 2);
  std::string err = run.err.str();
  std::string where = "test.script:" + std::to_string(GetParam().line) + ": ";
  EXPECT_EQ(err.substr(0, where.size()), where) << err;
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformRunnerError,
                         testing::Values(Failing{"frames 1\ntap Nobody\n", "Nobody", 2},
                                         Failing{"frames 1\n\npress Hidden\n", "Hidden", 3},
                                         Failing{"release Label\n", "Label", 1},  // no collider
                                         Failing{"hold Nobody 3\n", "Nobody", 1},
                                         Failing{"frames 2\nload Nowhere\n", "Nowhere", 2},
                                         Failing{"load ../scenes/Empty\n", "../scenes/Empty", 1}));

// What the trace writes, read back by the tests' JSON reader: texts with every kind of character, and
// the reader refuses what is not JSON.
TEST(PlatformTrace, ItsTextsReadBackAsWritten) {
  for (std::string text : {std::string(""), std::string("a \"q\" \\ /"), std::string("tab\tline\ncr\r\x01\x1f"),
                           std::string("Menú, 漢字, 🎵")}) {
    std::string line = plat::Json::object({{"ev", "x"}, {"text", text}, {"v", 0.7f}, {"on", true}}).text();
    testjson::Value v = testjson::parse(line);
    EXPECT_EQ(v.text("text"), text) << line;
    // Compared with the double 0.7: the float 0.7f widened to a double is about 0.69999999, so
    // this holds only if the short text "0.7" was written.
    EXPECT_EQ(v.find("v")->number, 0.7);
    EXPECT_TRUE(v.find("on")->boolean);
  }
  // A reader that let these through could also let a malformed trace line pass in the other tests.
  // The last one holds a raw control character, which JSON allows in a string only as an escape.
  for (const char* bad : {"{", "{\"a\":}", "{\"a\":1,}", "\"\\x\"", "[1 2]", "{} x", "\"\x01\""})
    EXPECT_THROW(testjson::parse(bad), std::runtime_error) << bad;
}

TEST(PlatformTrace, FloatsAreTheShortestThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  // 0.333333343f needs just eight digits to be told from its neighbours, and 16777216 is written
  // out in full without an exponent.
  for (Case c : {Case{0.7f, "0.7"}, Case{0.1f, "0.1"}, Case{1.0f, "1"}, Case{-2.5f, "-2.5"}, Case{1e-7f, "1e-07"},
                 Case{0.333333343f, "0.33333334"}, Case{16777216.0f, "16777216"}}) {
    std::string text = plat::formatFloat(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::stof(text), c.value);
  }
  EXPECT_EQ(plat::Json(std::string("a \"q\"\n\x01")).text(), R"("a \"q\"\n\u0001")");
  // Game time too: frame 1 at 60 per second, and thirty summed steps.
  std::ostringstream out;
  plat::Trace trace(out);
  double t = 0;
  // Thirty added steps need not make exactly 0.5 as a double. The trace writes the time with the
  // precision of a float, which drops such a remainder, so the line below reads 0.5.
  for (int i = 0; i < 30; ++i) t += 1.0 / 60;
  trace.event(1, 1.0 / 60, "x", {{"v", 0.7f}});
  trace.event(30, t, "x", {{"v", 0.7f}});
  EXPECT_EQ(out.str(),
            "{\"frame\":1,\"t\":0.016666668,\"ev\":\"x\",\"v\":0.7}\n"
            "{\"frame\":30,\"t\":0.5,\"ev\":\"x\",\"v\":0.7}\n");
  EXPECT_EQ(std::stof("0.016666668"), static_cast<float>(1.0 / 60));
}

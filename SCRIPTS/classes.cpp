/*
 * Fills the registry that ties the class names in scene files to C++ types. One function walks a
 * single chain of add calls, each pairing a type with a string, and then hands the same registry
 * to the story code for its reviewers. It keeps no state of its own, so its whole effect is on the
 * registry passed in. The headers above the function are needed because each type is used as a
 * template argument there.
 */
#include "SCRIPTS/classes.h"

#include "Plugins/FadeIn.h"
#include "Plugins/WhichPlatform.h"
#include "SCRIPTS/live/EyeMovement.h"
#include "SCRIPTS/live/EyeMovement2.h"
#include "SCRIPTS/live/FaceMovement.h"
#include "SCRIPTS/live/Floater.h"
#include "SCRIPTS/live/Insane.h"
#include "SCRIPTS/live/StayStill.h"
#include "SCRIPTS/live/xMovement.h"
#include "SCRIPTS/live/xMovementEyes.h"
#include "SCRIPTS/live/xScale.h"
#include "SCRIPTS/menus/BurstChooser.h"
#include "SCRIPTS/menus/ChangeOutfit.h"
#include "SCRIPTS/menus/Closet.h"
#include "SCRIPTS/menus/FingerTouchEffect.h"
#include "SCRIPTS/menus/MarisotFaceChange.h"
#include "SCRIPTS/menus/SecretOptions.h"
#include "SCRIPTS/menus/UnlockStuff.h"
#include "SCRIPTS/menus/changeText.h"
#include "SCRIPTS/menus/checkboxScript.h"
#include "SCRIPTS/menus/creditsscene.h"
#include "SCRIPTS/menus/destroyerrr.h"
#include "SCRIPTS/stage/DestroyMe.h"
#include "SCRIPTS/stage/DifferentLanguage.h"
#include "SCRIPTS/stage/Flash.h"
#include "SCRIPTS/stage/FormText.h"
#include "SCRIPTS/stage/FreeCheck.h"
#include "SCRIPTS/stage/GUIFix.h"
#include "SCRIPTS/stage/MoveSprite.h"
#include "SCRIPTS/stage/MusicFade.h"
#include "SCRIPTS/stage/ParentToCamera.h"
#include "SCRIPTS/stage/Random2.h"
#include "SCRIPTS/stage/Rotate.h"
#include "SCRIPTS/stage/particle.h"
#include "SCRIPTS/stage/rotatetwo.h"
#include "SCRIPTS/story/GrayChoices.h"
#include "SCRIPTS/story/SceneScript.h"
#include "SCRIPTS/story/arc1-murder/DuoEnding.h"
#include "SCRIPTS/story/arc1-murder/LoserEnding.h"
#include "SCRIPTS/story/arc1-murder/ScriptDungeon.h"
#include "SCRIPTS/story/arc1-murder/ScriptMurderRoute.h"
#include "SCRIPTS/story/arc1-murder/cafescript.h"
#include "SCRIPTS/story/arc1-murder/insaneending.h"
#include "SCRIPTS/story/arc1-murder/slaveEnding.h"
#include "SCRIPTS/story/arc2-sad/HospitalRouteScript.h"
#include "SCRIPTS/story/arc2-sad/IdolEnding.h"
#include "SCRIPTS/story/arc2-sad/MusicRoute.h"
#include "SCRIPTS/story/arc2-sad/OtakuEnding.h"
#include "SCRIPTS/story/arc2-sad/ReturnToHospitalScriptEnding.h"
#include "SCRIPTS/story/arc2-sad/ScriptSadRoute.h"
#include "SCRIPTS/story/arc2-sad/normalguyEnding.h"
#include "SCRIPTS/story/arc3-school/Scene2BFFEnding.h"
#include "SCRIPTS/story/arc3-school/Scene2DateRoute.h"
#include "SCRIPTS/story/arc3-school/Scene2IgnoredEnding.h"
#include "SCRIPTS/story/arc3-school/Scene2JailEnding.h"
#include "SCRIPTS/story/arc3-school/Scene2MarisotMurderedEnding.h"
#include "SCRIPTS/story/arc3-school/Scene2SchoolRouteBegin.h"
#include "SCRIPTS/story/arc3-school/Scene2StalkerRoute.h"
#include "SCRIPTS/story/arc4-cafe/Scene4CafeRoute.h"
#include "SCRIPTS/story/arc4-cafe/Scene4ChildhoodRoute.h"
#include "SCRIPTS/story/arc4-cafe/Scene4EvilTimeMachineEnding.h"
#include "SCRIPTS/story/arc4-cafe/Scene4GoodTimeMachineEnding.h"
#include "SCRIPTS/story/arc4-cafe/Scene4LoversEnding.h"
#include "SCRIPTS/story/arc4-cafe/Scene4TimeMachineRoute.h"
#include "SCRIPTS/story/arc4-cafe/Scene4YandereEnding.h"
#include "SCRIPTS/story/prologue/MovementScript.h"
#include "SCRIPTS/story/prologue/TestScript.h"
#include "SCRIPTS/title/DesktopStore.h"
#include "SCRIPTS/title/TitleMenu.h"
#include "SCRIPTS/title/audioCheck.h"

// A new behaviour needs two edits here: its header among the includes and an add call in the
// chain. The chain follows the order of the include folders, from the plugins through the live
// screen, menus, stage and story arcs to the title, which makes a missing entry easier to spot.
void registerGameClasses(plat::ClassRegistry& registry) {
  // Each string repeats the C++ class name letter for letter, odd capitals included, as in
  // "xMovement", "particle" or "destroyerrr". Scene files hold the string, so renaming a class in
  // C++ must leave its string alone or change the scenes along with it. Classes whose methods do
  // nothing, such as EyeMovement2, stay in the list so that a scene naming them still finds a
  // type.
  registry.add<FadeIn>("FadeIn")
      .add<WhichPlatform>("WhichPlatform")
      .add<EyeMovement>("EyeMovement")
      .add<EyeMovement2>("EyeMovement2")
      .add<FaceMovement>("FaceMovement")
      .add<Floater>("Floater")
      .add<Insane>("Insane")
      .add<StayStill>("StayStill")
      .add<xMovement>("xMovement")
      .add<xMovementEyes>("xMovementEyes")
      .add<xScale>("xScale")
      .add<BurstChooser>("BurstChooser")
      .add<ChangeOutfit>("ChangeOutfit")
      .add<Closet>("Closet")
      .add<FingerTouchEffect>("FingerTouchEffect")
      .add<MarisotFaceChange>("MarisotFaceChange")
      .add<SecretOptions>("SecretOptions")
      .add<UnlockStuff>("UnlockStuff")
      .add<changeText>("changeText")
      .add<checkboxScript>("checkboxScript")
      .add<creditsscene>("creditsscene")
      .add<destroyerrr>("destroyerrr")
      .add<DestroyMe>("DestroyMe")
      .add<DifferentLanguage>("DifferentLanguage")
      .add<Flash>("Flash")
      .add<FormText>("FormText")
      .add<FreeCheck>("FreeCheck")
      .add<GUIFix>("GUIFix")
      .add<MoveSprite>("MoveSprite")
      .add<MusicFade>("MusicFade")
      .add<ParentToCamera>("ParentToCamera")
      .add<Random2>("Random2")
      .add<Rotate>("Rotate")
      .add<particle>("particle")
      .add<rotatetwo>("rotatetwo")
      .add<GrayChoices>("GrayChoices")
      .add<DuoEnding>("DuoEnding")
      .add<LoserEnding>("LoserEnding")
      .add<ScriptDungeon>("ScriptDungeon")
      .add<ScriptMurderRoute>("ScriptMurderRoute")
      .add<cafescript>("cafescript")
      .add<insaneending>("insaneending")
      .add<slaveEnding>("slaveEnding")
      .add<HospitalRouteScript>("HospitalRouteScript")
      .add<IdolEnding>("IdolEnding")
      .add<MusicRoute>("MusicRoute")
      .add<OtakuEnding>("OtakuEnding")
      .add<ReturnToHospitalScriptEnding>("ReturnToHospitalScriptEnding")
      .add<ScriptSadRoute>("ScriptSadRoute")
      .add<normalguyEnding>("normalguyEnding")
      .add<Scene2BFFEnding>("Scene2BFFEnding")
      .add<Scene2DateRoute>("Scene2DateRoute")
      .add<Scene2IgnoredEnding>("Scene2IgnoredEnding")
      .add<Scene2JailEnding>("Scene2JailEnding")
      .add<Scene2MarisotMurderedEnding>("Scene2MarisotMurderedEnding")
      .add<Scene2SchoolRouteBegin>("Scene2SchoolRouteBegin")
      .add<Scene2StalkerRoute>("Scene2StalkerRoute")
      .add<Scene4CafeRoute>("Scene4CafeRoute")
      .add<Scene4ChildhoodRoute>("Scene4ChildhoodRoute")
      .add<Scene4EvilTimeMachineEnding>("Scene4EvilTimeMachineEnding")
      .add<Scene4GoodTimeMachineEnding>("Scene4GoodTimeMachineEnding")
      .add<Scene4LoversEnding>("Scene4LoversEnding")
      .add<Scene4TimeMachineRoute>("Scene4TimeMachineRoute")
      .add<Scene4YandereEnding>("Scene4YandereEnding")
      .add<MovementScript>("MovementScript")
      .add<TestScript>("TestScript")
      .add<DesktopStore>("DesktopStore")
      .add<TitleMenu>("TitleMenu")
      .add<audioCheck>("audioCheck");
  // Runs after the chain, so the registry already holds the game's classes when the story code
  // adds its reviewers to it.
  story::addStoryReviewers(registry);
}

/*
 * Turns its object a little on every update and, unless whichOne is set, arranges the bottom bar
 * once at start. The bar's objects are found by name, and the rewind button is created from the
 * template that TitleMenu keeps class-wide.
 */
#include "SCRIPTS/stage/Rotate.h"

#include "SCRIPTS/title/TitleMenu.h"

void Rotate::describe(plat::ClassBuilder<Rotate>& c) {
  c.field("speed", &Rotate::speed).field("whichOne", &Rotate::whichOne);
}

void Rotate::update() {
  plat::Object& o = object();
  // Scaling by the frame time keeps the pace independent of the frame rate: at speed 90, a frame
  // of 0.1 s turns it 9 degrees.
  o.setLocalRotation(o.localRotation() * plat::Quat::axisAngle({0, 0, 1}, speed * engine().deltaTime()));
}

void Rotate::start() {
  if (whichOne) return;
  plat::Engine& e = engine();
  // A scene may lack any of these; only its own step is skipped.
  plat::Object* menu = e.find("Menu");
  plat::Object* skip = e.find("Skip");
  if (menu) menu->setPosition({0, -4.548794f, 17});
  if (skip) skip->setPosition({2.128089f, -4.548794f, 17});
  if (plat::Object* bar = e.find("bar")) bar->setLocalScale({1.12125f, 1.25f, 1});
  if (plat::Object* text = e.find("Text")) {
    // Only x and y are set; the depth stays as the scene has it.
    text->setLocalPosition({-6.15f, -2.44f, text->localPosition().z});
  }
  if (plat::Object* names = e.find("Names")) {
    plat::Vec3 p = names->localPosition();
    names->setLocalPosition({-4.74f, p.y, p.z});
  }
  plat::Object& self = object();
  self.setLocalScale({0.2917342f, 0.2917342f, 0.2917342f});
  self.setPosition({6.29f, -4.44f, 19.29823f});
  // The rewind button: the story scenes look for it as "Rewind(Clone)".
  if (const plat::TemplateRef& rewind = TitleMenu::classWide(e).rewind)
    e.instantiate(rewind, {-2.128089f, -4.548794f, 17});
}

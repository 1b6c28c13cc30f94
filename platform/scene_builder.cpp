/*
 * Works in two passes: build makes the objects of a description and records them in a Built, then
 * bind converts the raw text of their behaviours' fields to typed values and sets them. Binding
 * comes second so that a field can refer to an object made later in the same build. Built keeps
 * raw pointers to the descriptions, so these must stay alive and in place until bind returns. Both
 * passes throw ContentError at the first bad entry and undo nothing made or set before it.
 */
#include "platform/scene_builder.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "platform/number.h"
#include "platform/scene_tree.h"

namespace plat {

Object* SceneBuilder::build(const ObjectDesc& d, Object* parent, Built& out) {
  Object* o = tree_.create(d.name, parent);
  o->setLocalPosition(d.position);
  o->setLocalRotation(Quat::euler(d.rotation.x, d.rotation.y, d.rotation.z));
  o->setLocalScale(d.scale);
  o->setActive(d.active);
  if (d.survive) o->survival = Survival::Always;
  o->sprite = d.sprite;
  o->text = d.text;
  o->collider = d.collider;
  o->particles = d.particles;
  o->camera = d.camera;
  if (d.audio) {
    o->audio = d.audio;
    engine_.attachAudio(*o);
  }
  // made and descs grow in step, so one index serves both; bind relies on this to find an object's
  // description. Recording comes before the behaviours, so an unknown class below still leaves
  // this object listed.
  out.made.push_back(o);
  out.descs.push_back(&d);
  for (auto& bd : d.behaviours) {
    const ClassInfo* info = classes_.find(bd.cls);
    if (!info) throw ContentError(d.file, bd.line, "unknown behaviour class '" + bd.cls + "'");
    Behaviour* b = tree_.addBehaviour(*o, info->make(), info);
    out.bound.push_back({b, &bd});
  }
  // Children follow their parent in the lists, each with its whole subtree before the next
  // sibling.
  for (auto& c : d.children) build(c, o, out);
  return o;
}

namespace {

float toFloat(const std::string& s, const std::string& file, int line) {
  if (auto f = parseNumber<float>(s)) return *f;
  throw ContentError(file, line, "'" + s + "' is not a number");
}

FieldValue convert(const FieldInfo& f, const RawValue& raw, const std::string& file, Content& content,
                   const std::function<Object*(const std::string&)>& lookup) {
  // Refuses even a list of one item. The reference returned points into raw, so no text is copied.
  auto scalar = [&]() -> const std::string& {
    if (raw.list || raw.items.size() != 1)
      throw ContentError(file, raw.line, "field '" + f.name + "' takes a single value");
    return raw.items[0];
  };
  auto floats = [&](std::size_t lo, std::size_t hi) {
    if (!raw.list || raw.items.size() < lo || raw.items.size() > hi)
      throw ContentError(
          file, raw.line,
          "field '" + f.name + "' takes a list of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
    std::vector<float> v;
    for (auto& s : raw.items) v.push_back(toFloat(s, file, raw.line));
    return v;
  };
  switch (f.type) {
    case FieldType::Int: {
      const std::string& s = scalar();
      if (auto i = parseNumber<int>(s)) return *i;
      throw ContentError(file, raw.line, "'" + s + "' is not a whole number");
    }
    case FieldType::Float:
      return toFloat(scalar(), file, raw.line);
    case FieldType::Bool: {
      const std::string& s = scalar();
      if (s == "true") return true;
      if (s == "false") return false;
      throw ContentError(file, raw.line, "'" + s + "' is not true or false");
    }
    case FieldType::Text:
      return raw.list ? std::string() : scalar();
    case FieldType::Colour: {
      auto v = floats(3, 4);
      // Three numbers get a fourth component of 1: [0.5, 0, 0] becomes 0.5, 0, 0, 1.
      return Color{v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
    }
    case FieldType::Vector: {
      auto v = floats(2, 3);
      return Vec3{v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
    }
    case FieldType::Sprite: {
      const std::string& s = scalar();
      // An empty name skips the check and binds a Sprite with no name.
      if (!s.empty() && !content.hasPicture(s)) throw ContentError(file, raw.line, "no picture '" + s + "'");
      return Sprite{s};
    }
    case FieldType::Sound: {
      const std::string& s = scalar();
      if (!s.empty() && !content.hasSound(s)) throw ContentError(file, raw.line, "no sound '" + s + "'");
      return Sound{s};
    }
    case FieldType::Object: {
      const std::string& s = scalar();
      // An empty name has no exemption here: it is looked up like the rest, and finding nothing is
      // an error.
      Object* o = lookup(s);
      if (!o) throw ContentError(file, raw.line, "no object '" + s + "' for field '" + f.name + "'");
      return ObjRef(o);
    }
    case FieldType::Template: {
      const std::string& s = scalar();
      if (!content.hasTemplate(s)) throw ContentError(file, raw.line, "no template '" + s + "'");
      return TemplateRef{s};
    }
  }
  return 0;
}

}  // namespace

void SceneBuilder::bind(const Built& built, const Lookup& elsewhere) {
  auto lookup = [&](const std::string& name) -> Object* {
    // The first match in build order wins, so among objects of the same name a parent comes before
    // its descendants.
    for (Object* o : built.made)
      if (o->name() == name) return o;
    return elsewhere ? elsewhere(name) : nullptr;
  };
  for (auto& [b, bd] : built.bound) {
    const ObjectDesc* od = nullptr;
    for (std::size_t i = 0; i < built.made.size(); ++i)
      if (built.made[i] == &b->object()) od = built.descs[i];
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the loop body.
    const std::string& file = od ? od->file : std::string();
    const ClassInfo& info = b->classInfo();
    for (auto& [name, raw] : bd->fields) {
      const FieldInfo* f = info.field(name);
      if (!f) throw ContentError(file, raw.line, "class " + bd->cls + " has no field '" + name + "'");
      f->set(*b, convert(*f, raw, file, content_, lookup));
    }
    if (od) {
      for (auto& [name, raw] : od->fieldDefaults) {
        const FieldInfo* f = info.field(name);
        // Defaults belong to the object and are tried on each of its behaviours, so a class
        // without the field is passed over, whereas an unknown name in the behaviour's own fields
        // throws.
        if (!f) continue;
        bool given =
            std::any_of(bd->fields.begin(), bd->fields.end(), [name = name](auto& p) { return p.first == name; });
        // The behaviour's own value wins: with a default of 2 and a given 5, the field stays 5 and
        // the default is not even converted.
        if (!given) f->set(*b, convert(*f, raw, file, content_, lookup));
      }
    }
  }
}

}  // namespace plat

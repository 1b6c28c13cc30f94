#pragma once
// Turns object descriptions (a scene's, a template's) into objects: makes them with their components
// and behaviours, then binds the behaviours' fields by name. Nothing of what it makes runs yet.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class Engine;
class SceneTree;
class Content;
class Object;
class Behaviour;
class ClassRegistry;
struct ObjectDesc;
struct BehaviourDesc;

class SceneBuilder {
 public:
  // What one build made, in the order it made it.
  struct Built {
    std::vector<Object*> made;
    std::vector<const ObjectDesc*> descs;  // one a made object
    std::vector<std::pair<Behaviour*, const BehaviourDesc*>> bound;
  };
  using Lookup = std::function<Object*(const std::string&)>;

  SceneBuilder(Engine& engine, SceneTree& tree, Content& content, const ClassRegistry& classes)
      : engine_(engine), tree_(tree), content_(content), classes_(classes) {}

  // Makes the object of `d` and its children under `parent` (null: a root). Throws ContentError on an
  // unknown class; what was made before the throw stays listed in `out`.
  Object* build(const ObjectDesc& d, Object* parent, Built& out);
  // Binds every field given in the descriptions. An object reference names one of the objects just
  // made first, else whatever `elsewhere` finds. Throws ContentError on a bad field or reference.
  void bind(const Built& built, const Lookup& elsewhere);

 private:
  Engine& engine_;
  SceneTree& tree_;
  Content& content_;
  const ClassRegistry& classes_;
};

}  // namespace plat
